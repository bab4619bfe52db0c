#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Velorin developers
# Installs the build into a temporary DESTDIR, checks the installed tree, validates the desktop
# entry and the AppStream metadata, and starts the installed program offscreen with
# XDG_DATA_DIRS pointing into the tree and no configuration of a user: it must find the bundled
# dictionaries, look words up, name the command that creates the clinic tables, and work once
# that command has run.
#   test_install.sh BUILD_DIR PROBE_LIBRARY APP_ID
set -euo pipefail
build=$1 probe=$2 id=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

dest=$work/dest
DESTDIR=$dest cmake --install "$build" --prefix /usr >/dev/null
usr=$dest/usr

for f in bin/velorin bin/velorin-db; do
  [ -x "$usr/$f" ] || fail "$f is not an installed executable"
done
for f in share/velorin/esptoeng.db share/velorin/engtoesp.db share/velorin/aliases.ini \
  "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
  "share/icons/hicolor/scalable/apps/$id.svg" share/man/man1/velorin.1.gz \
  share/man/man1/velorin-db.1.gz share/doc/velorin/copyright; do
  [ -s "$usr/$f" ] || fail "$f was not installed"
done
for size in 48 64 128 256; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  file -b "$png" | grep -q "^PNG image data, $size x $size," || fail "$png is not a $size x $size PNG"
done
grep -qx "Icon=$id" "$usr/share/applications/$id.desktop" || fail "the desktop entry names another icon"
grep -q '^Exec=velorin\( %U\)\?$' "$usr/share/applications/$id.desktop" || fail "the desktop entry starts something else"

desktop-file-validate "$usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"

# The manual pages: the lookup order, and every command the tool's own usage text lists.
velorin_man=$(zcat "$usr/share/man/man1/velorin.1.gz")
for word in VELORIN_ALIASES XDG_CONFIG_HOME XDG_DATA_HOME XDG_DATA_DIRS velorin.ini /tray; do
  grep -qF -- "$word" <<<"$velorin_man" || fail "velorin(1) does not mention $word"
done
db_man=$(zcat "$usr/share/man/man1/velorin-db.1.gz")
commands=$("$usr/bin/velorin-db" help | sed -n 's/^  \([a-z][a-z-]*\)\( .*\)\?$/\1/p')
[ -n "$commands" ] || fail "velorin-db help lists no command"
for command in $commands; do
  grep -qF -- "${command//-/\\-}" <<<"$db_man" || fail "velorin-db(1) does not document '$command'"
done
grep -q '^\.SH EXIT STATUS' <<<"$db_man" || fail "velorin-db(1) gives no exit statuses"
# Options, commands and paths are typed as printed: no line of a narrow page ends in a hyphenation.
for page in velorin velorin-db; do
  hyphenated=$(zcat "$usr/share/man/man1/$page.1.gz" | groff -man -Tutf8 -rLL=50n 2>/dev/null | grep -c '‐$' || true)
  [ "$hyphenated" -eq 0 ] || fail "$page(1) hyphenates $hyphenated words"
done

# A user with nothing of their own: an empty home, the installed tree as the only data folder.
# Run as root, the test runs the program as user nobody, who may not write the installed tree,
# as an ordinary user of an installed package may not.
home=$work/home
mkdir -p "$home" "$work/run"
chmod 700 "$work/run"
as_user=()
if [ "$(id -u)" -eq 0 ] && setpriv --reuid=nobody --regid=nogroup --clear-groups true 2>/dev/null; then
  chmod 755 "$work"
  chown nobody:nogroup "$home" "$work/run"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
# The probe goes beside the installed tree: the build tree may lie where only its owner may
# enter (/root), and a probe that cannot be preloaded would leave the program running.
cp "$probe" "$work/installed_probe.so"
probe=$work/installed_probe.so
"${as_user[@]}" test -r "$probe" || fail "the probe $probe cannot be read by ${as_user[*]:-$(id -un)}"
# run_installed user|self COMMAND...: as the ordinary user above, or as whoever runs the test.
run_installed() {
  local who=()
  [ "$1" = user ] && who=("${as_user[@]}")
  shift
  "${who[@]}" env -i PATH="$usr/bin:/usr/bin:/bin" HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_DATA_HOME="$home/.local/share" XDG_DATA_DIRS="$usr/share" XDG_RUNTIME_DIR="$work/run" \
    QT_QPA_PLATFORM=offscreen "$@"
}

echo "running the installed program as ${as_user[*]:-$(id -un)}"
out=$work/first.out
run_installed user LD_PRELOAD="$probe" VELORIN_PROBE=lookup timeout 120 "$usr/bin/velorin" >"$out" ||
  fail "the installed program failed: $(cat "$out")"
cat "$out"
grep -qx "identity|$id|app icon=1|window icon=1" "$out" || fail "the window's id or icon"
grep -q '^lookup|actCustomFraming|casa|rows=[1-9][0-9]*|first=casa|translation=.' "$out" ||
  fail "no Spanish-English lookup"
grep -q '^lookup|actEdits|house|rows=[1-9][0-9]*|first=house|translation=.' "$out" ||
  fail "no English-Spanish lookup"
clinic=$home/.local/share/velorin/dorhasta
grep -qF "error|Cannot open table 'HASTA.DB' of alias 'dorhasta'" "$out" ||
  fail "the examination page opened without clinic tables"
command=$(sed -n 's/^error|.*run: \/ \(velorin-db create-clinic .*\)$/\1/p' "$out")
[ "$command" = "velorin-db create-clinic $clinic --patients 40" ] || fail "the error names no command: $command"
grep -qx closing "$out" || fail "the window was not closed"
[ -f "$home/.config/velorin/velorin.ini" ] || fail "the settings were not saved in the user's folder"
[ ! -e "$usr/bin/velorin.ini" ] || fail "the installed program wrote its settings into its bin folder"

# The command the error gives is all a new user needs.
run_installed user bash -c "$command" >/dev/null || fail "'$command' failed"
out=$work/second.out
# Root may write the bin folder, and still must not leave its settings there.
run_installed self LD_PRELOAD="$probe" VELORIN_PROBE=clinic timeout 120 "$usr/bin/velorin" >"$out" ||
  fail "the installed program failed: $(cat "$out")"
cat "$out"
grep -qx 'tabs|opened' "$out" || fail "the examination page did not open after '$command'"
[ ! -e "$usr/bin/velorin.ini" ] || fail "the installed program wrote its settings into its bin folder"
echo "installed tree works"
