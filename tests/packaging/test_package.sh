#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Velorin developers
# Builds the Debian package into a temporary folder and checks it as Debian checks its own:
# lintian, pedantic and experimental tags included, must report no error and no warning.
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
