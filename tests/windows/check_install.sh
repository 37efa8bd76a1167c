#!/usr/bin/env bash
# Validates the desktop entry and the AppStream metadata with Debian's tools,
# installs the build into a fresh prefix, checks that everything landed where
# desktops and the program look for it, and starts the installed program the
# way its desktop entry does.
#   check_install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

# Validators that only warn still count: their output must be empty.
quiet() {
  local out
  out=$("$@" 2>&1) || fail "$* said: $out"
  [[ -z "$out" ]] || fail "$* said: $out"
}
strict_appstream() {
  local out
  out=$(appstreamcli validate --no-net --pedantic "$1" 2>&1) || fail "appstreamcli on $1 said: $out"
  grep -qE '^ *[EWI]:' <<<"$out" && fail "appstreamcli on $1 said: $out"
  return 0
}

quiet desktop-file-validate "$source/packaging/ostakpro.desktop"
strict_appstream "$source/packaging/ostakpro.metainfo.xml"

work=$(mktemp -d)
pid=
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install: $(tail -5 "$work/install.log")"

app=$prefix/lib/ostakpro
for f in ostakpro libOVIconMenu.so libostakpad.so libostakmedia.so \
         pics/fullscreen.jpg pics/about.jpg pics/labout.jpg pics/splash.jpg pics/lsplash.jpg \
         pics/background.jpg pics/skins/default/1.jpg pics/skins/magic/bomb.jpg \
         languages/english.lng languages/russian.lng \
         help/ostakkale.hlp help/ostakkalr.hlp; do
  [[ -s "$app/$f" ]] || fail "$app/$f is missing"
done
for d in sound music; do
  [[ -d "$app/$d" ]] || fail "$app/$d is missing"
done
# No played tables travel with an installation: the program makes each
# player's own. The mark keeps the installed copy from writing beside itself.
[[ ! -e "$app/scores" ]] || fail "$app/scores was installed: $(ls "$app/scores")"
[[ -s "$app/ostakpro.installed" ]] || fail "$app/ostakpro.installed is missing"
[[ -n "$(ls "$app/sound"/*.wav 2>/dev/null)" ]] || fail "no sounds in $app/sound"
[[ -n "$(ls "$app/music"/*.mid 2>/dev/null)" ]] || fail "no tunes in $app/music"
[[ -x "$app/ostakpro" ]] || fail "$app/ostakpro is not executable"

launcher=$prefix/bin/ostakpro
[[ -L "$launcher" ]] || fail "$launcher is not a link"
[[ "$(readlink -f "$launcher")" == "$(readlink -f "$app/ostakpro")" ]] ||
  fail "$launcher points to $(readlink -f "$launcher")"

desktop=$prefix/share/applications/ostakpro.desktop
icon=$prefix/share/icons/hicolor/256x256/apps/ostakpro.png
metainfo=$prefix/share/metainfo/com.example.ostakpro.metainfo.xml
for f in "$desktop" "$icon" "$metainfo"; do [[ -s "$f" ]] || fail "$f is missing"; done
quiet desktop-file-validate "$desktop"
strict_appstream "$metainfo"
# The same installation staged for a system prefix, as a package would be
# built: AppStream checks that the entry, the icon and the metadata match.
DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install-root.log" 2>&1 ||
  fail "cmake --install with DESTDIR: $(tail -5 "$work/install-root.log")"
[[ "$(readlink "$work/root/usr/bin/ostakpro")" == "../lib/ostakpro/ostakpro" ]] ||
  fail "the staged launcher points to $(readlink "$work/root/usr/bin/ostakpro")"
out=$(appstreamcli validate-tree --no-net --pedantic "$work/root" 2>&1) ||
  fail "appstreamcli validate-tree said: $out"
grep -qE '^ *[EWI]:' <<<"$out" && fail "appstreamcli validate-tree said: $out"
# The icon is a 256 x 256 PNG, as its folder says.
[[ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" == "89504e470d0a1a0a" ]] || fail "$icon is no PNG"
[[ "$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ')" == " 0 0 1 0 0 0 1 0" ]] || fail "$icon is not 256 x 256"
# The entry names the icon and the command that were installed.
grep -qx 'Icon=ostakpro' "$desktop" || fail "the desktop entry names another icon"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[[ -n "$exec_line" ]] || fail "the desktop entry has no Exec"
[[ -x "$prefix/bin/${exec_line%% *}" ]] || fail "Exec=$exec_line is not in $prefix/bin"

# Start the installed program from the entry's command line, in a home of its
# own and from another folder; it must come up and stay up.
mkdir -p "$work/home" "$work/elsewhere"
cd "$work/elsewhere"
touch "$work/started"
sleep 1  # so that anything written from now on reads newer
env -i PATH="$prefix/bin:/usr/bin:/bin" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
  XDG_DATA_HOME="$work/home/.local/share" XDG_RUNTIME_DIR="$work/home" \
  QT_QPA_PLATFORM=offscreen OSTAK_BENCH=1 $exec_line >"$work/run.log" 2>&1 &
pid=$!
for _ in $(seq 1 300); do
  grep -q 'OSTAK_BENCH shown' "$work/run.log" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
grep -q 'OSTAK_BENCH shown' "$work/run.log" ||
  fail "the installed program did not come up: $(tail -20 "$work/run.log")"
sleep 2
kill -0 "$pid" 2>/dev/null || fail "the installed program ended by itself: $(tail -20 "$work/run.log")"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
# Run as root here, and still nothing was written beside the installed
# program; the player's table went to their own data folder.
written=$(find "$app" -newer "$work/started" -print)
[[ -z "$written" ]] || fail "the installed program wrote beside itself: $written"
user_scores="$work/home/.local/share/Orvane Group/Orvane Stakkal Pro/scores"
[[ -s "$user_scores/scores.lst" ]] || fail "no table in $user_scores: $(ls -R "$work/home" | head -20)"
echo "installed into $prefix and started: OK"
