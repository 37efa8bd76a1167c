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

# The folders under the prefix, as this build was configured.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
bindir=$(cached OSTAK_INSTALL_BINDIR)
moddir=$(cached OSTAK_INSTALL_MODULEDIR)
datadir=$(cached OSTAK_INSTALL_DATADIR)
[[ -n "$bindir" && -n "$moddir" && -n "$datadir" ]] || fail "no install folders in $build/CMakeCache.txt"
program=$prefix/$bindir/ostakpro
modules=$prefix/$moddir
app=$prefix/$datadir
[[ -x "$program" && ! -L "$program" ]] || fail "$program is not the program"
for f in libOVIconMenu.so libostakpad.so libostakmedia.so; do
  [[ -s "$modules/$f" ]] || fail "$modules/$f is missing"
  [[ ! -x "$modules/$f" ]] || fail "$modules/$f is executable"
done
# Nothing else beside the program: the data and modules have their own folders.
[[ "$(ls "$prefix/$bindir")" == ostakpro ]] || fail "beside the program: $(ls "$prefix/$bindir")"
for f in pics/fullscreen.jpg pics/about.jpg pics/labout.jpg pics/splash.jpg pics/lsplash.jpg \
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

desktop=$prefix/share/applications/ostakpro.desktop
icon=$prefix/share/icons/hicolor/256x256/apps/ostakpro.png
metainfo=$prefix/share/metainfo/com.example.ostakpro.metainfo.xml
manual=$prefix/share/man/man6/ostakpro.6
for f in "$desktop" "$icon" "$metainfo" "$manual"; do [[ -s "$f" ]] || fail "$f is missing"; done
# Every size of the icon theme, each a PNG of the size its folder names.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'; }
for size in 16 22 24 32 48 64 128 256; do
  f=$prefix/share/icons/hicolor/${size}x$size/apps/ostakpro.png
  [[ -s "$f" ]] || fail "$f is missing"
  [[ "$(png_size "$f")" == "${size}x$size" ]] || fail "$f is $(png_size "$f")"
done
# The manual page is well formed.
out=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$manual" 2>&1 >/dev/null) ||
  fail "man on $manual said: $out"
[[ -z "$out" ]] || fail "man on $manual said: $out"
quiet desktop-file-validate "$desktop"
strict_appstream "$metainfo"
# The same installation staged for a system prefix, as a package would be
# built: AppStream checks that the entry, the icon and the metadata match.
DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install-root.log" 2>&1 ||
  fail "cmake --install with DESTDIR: $(tail -5 "$work/install-root.log")"
[[ -x "$work/root/usr/$bindir/ostakpro" ]] || fail "nothing staged in /usr/$bindir"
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
[[ -x "$prefix/$bindir/${exec_line%% *}" ]] || fail "Exec=$exec_line is not in $prefix/$bindir"

# Start the installed program from the entry's command line, in a home of its
# own and from another folder; it must come up and stay up.
mkdir -p "$work/home" "$work/elsewhere"
cd "$work/elsewhere"
touch "$work/started"
sleep 1  # so that anything written from now on reads newer
env -i PATH="$prefix/$bindir:/usr/bin:/bin" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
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
# Its modules come from their own folder (the icon menu and the device
# modules are loaded after the first paint).
mapped_modules() {
  awk '{ print $NF }' "/proc/$pid/maps" 2>/dev/null | grep -E '/lib(OVIconMenu|ostakpad|ostakmedia)\.so$' | sort -u
}
expected_modules=$(printf '%s\n' "$modules/libOVIconMenu.so" "$modules/libostakmedia.so" "$modules/libostakpad.so")
for _ in $(seq 1 600); do
  [[ "$(mapped_modules)" == "$expected_modules" ]] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
mapped=$(mapped_modules)
[[ "$mapped" == "$expected_modules" ]] || fail "the installed program loaded these modules: ${mapped:-none}"
sleep 2
kill -0 "$pid" 2>/dev/null || fail "the installed program ended by itself: $(tail -20 "$work/run.log")"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
# Run as root here, and still nothing was written beside the installed
# program; the player's table went to their own data folder.
written=$(find "$prefix" -newer "$work/started" -print)
[[ -z "$written" ]] || fail "the installed program wrote beside itself: $written"
user_scores="$work/home/.local/share/Orvane Group/Orvane Stakkal Pro/scores"
[[ -s "$user_scores/scores.lst" ]] || fail "no table in $user_scores: $(ls -R "$work/home" | head -20)"
echo "installed into $prefix and started: OK"
