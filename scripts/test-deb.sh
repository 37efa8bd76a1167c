#!/usr/bin/env bash
# The whole path of the Debian package, as root on a Debian machine (not part
# of every CI run: it builds everything again):
#   make the package (scripts/package-deb.sh), install it with its
#   dependencies from apt, start the installed program under Xvfb as an
#   ordinary user and see its game window, check that it wrote nothing under
#   /usr and that the player's settings and scores sit in their XDG folders,
#   then purge the package and check that nothing of it is left under /usr.
#   bash scripts/test-deb.sh [PACKAGE.deb]    (a given package is not rebuilt)
# OSTAK_TEST_DISPLAY picks the Xvfb display (default 95); the screenshot goes
# to build-deb/installed.png.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-deb
display=:${OSTAK_TEST_DISPLAY:-95}
user=ostaktester
fail() { echo "test-deb: FAIL: $*" >&2; exit 1; }
step() { echo "test-deb: $*"; }

[[ $(id -u) -eq 0 ]] || fail "run as root: it installs and purges the package"
if [[ $# -ge 1 ]]; then
  deb=$(readlink -f "$1")
else
  bash scripts/package-deb.sh
  deb=$(ls "$out"/ostakpro_*.deb)
fi
[[ -f "$deb" ]] || fail "no package: $deb"
export DEBIAN_FRONTEND=noninteractive
apt_get() { apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@"; }
# Tools of this test only: the display, its windows and the screenshot.
need=()
for p in xvfb xauth x11-apps x11-utils xdotool imagemagick; do
  [[ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)" == "install ok installed" ]] || need+=("$p")
done
[[ ${#need[@]} -eq 0 ]] || apt_get install --no-install-recommends "${need[@]}" >/dev/null

work=$(mktemp -d)
xvfb=
game=
cleanup() {
  [[ -n "$game" ]] && kill "$game" 2>/dev/null
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# --- install -----------------------------------------------------------------
if dpkg-query -W ostakpro >/dev/null 2>&1; then dpkg --purge ostakpro >/dev/null; fi
step "installing $(basename "$deb") with its dependencies"
apt_get install --no-install-recommends "$deb" >"$work/install.log" 2>&1 ||
  fail "apt-get install: $(tail -20 "$work/install.log")"
[[ "$(dpkg-query -W -f='${Status}' ostakpro)" == "install ok installed" ]] || fail "ostakpro is not installed"
dpkg -L ostakpro >"$work/files"

# Where things went, as the Debian layout wants them.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
modules=/usr/lib/$multiarch/ostakpro
for f in /usr/games/ostakpro /usr/share/ostakpro/pics/background.jpg /usr/share/ostakpro/ostakpro.installed \
         "$modules/libOVIconMenu.so" "$modules/libostakpad.so" "$modules/libostakmedia.so" \
         /usr/share/applications/ostakpro.desktop /usr/share/metainfo/com.example.ostakpro.metainfo.xml \
         /usr/share/man/man6/ostakpro.6.gz /usr/share/doc/ostakpro/copyright \
         /usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/ostakpro.png; do
  grep -qxF "$f" "$work/files" || fail "$f is not in the package"
  [[ -s "$f" ]] || fail "$f is missing or empty"
done
grep -q '/scores' "$work/files" && fail "the package ships score tables: $(grep /scores "$work/files")"

# --- start as a player --------------------------------------------------------
id "$user" >/dev/null 2>&1 || useradd -m -s /bin/bash "$user"
home=$(getent passwd "$user" | cut -d: -f6)
rm -rf "$home/.config/Orvane Group" "$home/.local/share/Orvane Group"
# The player's PATH comes from the login shell: the program must be on it.
found=$(runuser -l "$user" -c 'command -v ostakpro') || fail "ostakpro is not on $user's PATH"
[[ "$found" == /usr/games/ostakpro ]] || fail "$user's PATH finds $found"

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 1 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo -display "$display" >/dev/null 2>&1 && kill -0 "$xvfb" 2>/dev/null ||
  fail "Xvfb on $display did not start (is the display taken?): $(cat "$work/xvfb.log")"

touch "$work/stamp"
sleep 1  # so that anything written from now on reads newer
step "starting ostakpro as $user on $display"
runuser -u "$user" -- env -i HOME="$home" USER="$user" LOGNAME="$user" DISPLAY="$display" \
  PATH=/usr/local/bin:/usr/bin:/bin:/usr/games LANG=C.UTF-8 \
  sh -c 'cd && exec ostakpro' >"$work/run.log" 2>&1 &
game=$!  # runuser, which waits for the program
# The game window: the largest of the program's windows under its name that
# does not cover the whole screen (that one is the full-screen backdrop).
game_window() {
  local w size best= bestArea=0
  for w in $(xdotool search --onlyvisible --pid "$pid" --name "Orvane Stakkal Pro" 2>/dev/null || true); do
    size=$(xdotool getwindowgeometry "$w" 2>/dev/null | sed -n 's/ *Geometry: //p')
    [[ -z "$size" || "$size" == 1280x1024 ]] && continue
    (( ${size%x*} * ${size#*x} > bestArea )) && { best=$w; bestArea=$(( ${size%x*} * ${size#*x} )); }
  done
  echo "$best"
}
pid=
window=
for _ in $(seq 1 200); do
  [[ -n "$pid" ]] || pid=$(pgrep -P "$game" -x ostakpro || true)
  [[ -n "$pid" ]] && window=$(game_window)
  [[ -n "$window" ]] && break
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
[[ -n "$window" ]] || fail "no game window came up: $(tail -20 "$work/run.log")"
[[ "$(stat -c %U "/proc/$pid")" == "$user" ]] || fail "the program runs as $(stat -c %U "/proc/$pid")"
sleep 3  # the backdrop comes and the modules are loaded after the first paint
kill -0 "$pid" 2>/dev/null || fail "the program ended by itself: $(tail -20 "$work/run.log")"
window=$(game_window)
[[ -n "$window" ]] || fail "the game window went away"
xwininfo -id "$window" >"$work/window" || fail "xwininfo on the game window failed"
width=$(sed -n 's/ *Width: //p' "$work/window")
height=$(sed -n 's/ *Height: //p' "$work/window")
[[ "$width" -ge 300 && "$height" -ge 300 ]] || fail "the game window is only ${width}x$height"
mkdir -p "$out"
xwd -root -silent | convert xwd:- "$out/installed.png"
# The pictures came from /usr/share/ostakpro: the window shows the drawn
# frame and panels in thousands of colours (some 600 without its pictures).
colours=$(xwd -id "$window" -silent | convert xwd:- -format %k info:)
[[ "$colours" -ge 2000 ]] || fail "the game window has only $colours colours: its pictures are missing"
# The icon menu and the device modules came from their private folder.
mapped=$(awk '{ print $NF }' "/proc/$pid/maps" | grep -E '/lib(OVIconMenu|ostakpad|ostakmedia)\.so$' | sort -u)
[[ "$mapped" == "$(printf '%s\n' "$modules/libOVIconMenu.so" "$modules/libostakmedia.so" "$modules/libostakpad.so")" ]] ||
  fail "the program loaded these modules: ${mapped:-none}"
step "game window $window ${width}x$height, $colours colours, modules from $modules; screenshot $out/installed.png"

kill "$pid"
wait "$game" 2>/dev/null || true
game=

# Root could write under /usr: the installed copy must still keep away.
roothome=$work/root-home
mkdir -p "$roothome"
step "starting ostakpro as root, in a home of its own"
env -i HOME="$roothome" DISPLAY="$display" PATH=/usr/bin:/bin:/usr/games OSTAK_BENCH=1 \
  ostakpro >"$work/root-run.log" 2>&1 &
game=$!
for _ in $(seq 1 200); do
  grep -q 'OSTAK_BENCH painted' "$work/root-run.log" && break
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
grep -q 'OSTAK_BENCH painted' "$work/root-run.log" || fail "as root, no window came up: $(tail -20 "$work/root-run.log")"
sleep 2
kill "$game"
wait "$game" 2>/dev/null || true
game=
[[ -s "$roothome/.local/share/Orvane Group/Orvane Stakkal Pro/scores/scores.lst" ]] ||
  fail "as root, the table is not in root's own folder"

# --- what it wrote -----------------------------------------------------------
settings="$home/.config/Orvane Group/Orvane Stakkal Pro.conf"
scores="$home/.local/share/Orvane Group/Orvane Stakkal Pro/scores"
[[ -s "$settings" ]] || fail "no settings in $settings"
[[ -s "$scores/scores.lst" ]] || fail "no table in $scores: $(ls -R "$home" | head -20)"
[[ "$(stat -c %U "$settings")" == "$user" && "$(stat -c %U "$scores/scores.lst")" == "$user" ]] ||
  fail "the player's files are not the player's own"
grep -qi '^Version' "$settings" || fail "$settings holds no game settings: $(head -5 "$settings")"
# Nothing under /usr changed while it ran. Files that another package's
# installation brought meanwhile (the machine is shared) belong to dpkg.
newer=$(find /usr -newer "$work/stamp" ! -type d -print 2>/dev/null || true)
ours=
while IFS= read -r f; do
  [[ -z "$f" ]] && continue
  owner=$(dpkg -S "$f" 2>/dev/null | cut -d: -f1 || true)
  if [[ -z "$owner" || "$owner" == ostakpro* ]]; then ours+="$f"$'\n'; else step "ignored, installed by $owner: $f"; fi
done <<<"$newer"
[[ -z "$ours" ]] || fail "written under /usr while the game ran: $ours"
step "settings in $settings, tables in $scores; nothing written under /usr"

# --- purge -------------------------------------------------------------------
dpkg --purge ostakpro >"$work/purge.log" 2>&1 || fail "dpkg --purge: $(cat "$work/purge.log")"
left=
while IFS= read -r f; do
  [[ "$f" == /usr/* ]] || continue
  # Folders shared with other packages (/usr/games, the icon theme...) stay.
  if [[ -d "$f" && ! -L "$f" ]]; then
    dpkg -S "$f" >/dev/null 2>&1 || [[ ! -e "$f" ]] || left+="$f"$'\n'
  elif [[ -e "$f" || -L "$f" ]]; then
    left+="$f"$'\n'
  fi
done <"$work/files"
strays=$(find /usr \( -name '*ostakpro*' -o -path '*/ostakpro/*' \) -print 2>/dev/null || true)
[[ -z "$left$strays" ]] || fail "left under /usr after the purge: $left$strays"
# A purge never touches the players' homes.
[[ -s "$scores/scores.lst" ]] || fail "the purge removed the player's table"
step "purged: nothing of ostakpro left under /usr"
echo "test-deb: OK"
