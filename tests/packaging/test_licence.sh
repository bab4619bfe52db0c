#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Velorin developers
# Every source, script, build and documentation file of the tree names its licence and its
# copyright holders in its first lines, as the package's copyright file says of them.
#   test_licence.sh SOURCE_DIR
set -euo pipefail
cd "$1"
missing=()
checked=0
while IFS= read -r -d '' file; do
  checked=$((checked + 1))
  head=$(head -n 5 "$file")
  if ! grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' <<<"$head" ||
     ! grep -q 'SPDX-FileCopyrightText: .* The Velorin developers' <<<"$head"; then
    missing+=("$file")
  fi
done < <(find . \( -name .git -o -name 'build' -o -name 'build-*' \) -prune -o -type f \
  \( -name '*.cpp' -o -name '*.h' -o -name '*.sh' -o -name '*.cmake' -o -name CMakeLists.txt \
     -o -name '*.in' -o -name '*.ini' -o -name '*.md' -o -name '.clang-format' -o -name '.gitignore' \
     -o -path './scripts/*' -o -path './.ci/*' \) -print0)
[ "$checked" -gt 100 ] || { echo "FAIL: only $checked files found under $1" >&2; exit 1; }
if [ ${#missing[@]} -gt 0 ]; then
  echo "FAIL: no SPDX licence and copyright lines at the top of:" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 1
fi
echo "licence lines: all $checked files"
