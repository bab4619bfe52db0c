#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Velorin developers
# Builds the Debian package into a temporary folder and checks it as Debian checks its own:
# lintian, pedantic and experimental tags included, must report no error and no warning; and the
# manual pages, at the widths a terminal has, break no word, option or path at a hyphen (a
# user retyping `--transla- tion` makes a mistake).
#   test_package.sh BUILD_DIR
set -euo pipefail
build=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
deb=$(ls "$work"/velorin_*.deb)
# Lintian prints informational and pedantic tags too; only errors and warnings fail.
status=0
lintian -EvIL +pedantic --fail-on error,warning "$deb" >"$work/lintian.out" 2>&1 || status=$?
grep -v '^running with root privileges' "$work/lintian.out" || true
[ "$status" -eq 0 ] || { echo "FAIL: lintian found errors or warnings" >&2; exit 1; }
echo "lintian: no error, no warning in $(basename "$deb")"

dpkg-deb -x "$deb" "$work/root"
for page in "$work"/root/usr/share/man/man1/*.1.gz; do
  for width in 40 50 60 70 80; do
    text=$(MANWIDTH=$width man -l "$page" 2>/dev/null)
    [ "$(wc -l <<<"$text")" -gt 20 ] || { echo "FAIL: man cannot show $(basename "$page")" >&2; exit 1; }
    if broken=$(grep -nE '[[:alnum:]](-|‐)$' <<<"$text"); then
      echo "FAIL: $(basename "$page") at $width columns breaks at a hyphen:" >&2
      echo "$broken" >&2
      exit 1
    fi
  done
done
echo "manual pages: no line broken at a hyphen"
