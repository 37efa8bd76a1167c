#!/usr/bin/env bash
# Two copies of the real program on one private X server share one player's
# files. Each plays a game to its end (drops until the well is full) and
# enters the best ten; the second writes its name while the first one's name
# box is still open. Both names must be in the table's file.
#   check_two_copies.sh BUILD_BIN_DIR
# Skipped (77) without Xvfb or xdotool.
set -euo pipefail
bin=$(cd "$1" && pwd)
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "no Xvfb or xdotool"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
pids=() xvfb=
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  [[ -n ${wm:-} ]] && kill "$wm" 2>/dev/null || true
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  [[ -n ${KEEP_WORK:-} ]] || rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 5 -screen 0 1024x768x24 -noreset 5>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || fail "the X server did not start"
export DISPLAY=":$(head -1 "$work/display")"
# A window manager, so that the window typed into has the keyboard.
wm=
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; fi

program=$work/program home=$work/home
mkdir -p "$program" "$home/.config/Orvane Group" "$work/runtime"
chmod 700 "$work/runtime"
for f in "$bin"/ostakpro "$bin"/*.so; do cp "$f" "$program/"; done
for d in pics sound music languages help scores; do ln -s "$bin/$d" "$program/$d"; done
rm "$program/scores" && mkdir "$program/scores"
# Sound settings with nothing to tell at start.
cat >"$home/.config/Orvane Group/Orvane Stakkal Pro.conf" <<'INI'
[General]
BackgroundColor=" 255"
DisLines=false
Fill%20Lines=false
Game%20Control=" 0"
Hint=false
Language=English
Play%20Music=false
Play%20Sounds=false
Quadrel%20Type=" 1"
Rotate%20Figure=right
Run%20Registry=no
Screen%20Mode=" 0"
Skin=" 2"
Starting%20Level=" 9"
Version%20of%20Game=1.004
INI
# Any score enters this table.
for _ in $(seq 10); do printf 'Anonymous:0\r\n'; done >"$program/scores/scores.lst"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
  XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
  PULSE_SERVER="unix:$work/no-such-server" OSTAK_BENCH=1

start() {
  "$program/ostakpro" >"$work/$1.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 600); do grep -q 'OSTAK_BENCH devices in' "$work/$1.log" && return; sleep 0.1; done
  fail "$1 did not come up"
}

# Plays a game in copy $1 (its process $2) until the name box is up; prints its window.
play_to_name_box() {
  local name=$1 p=$2 main box=
  # What is up before the game: the boxes are what comes after.
  local before
  before=$(xdotool search --onlyvisible --pid "$p" --name "" 2>/dev/null | sort)
  main=$(xdotool search --onlyvisible --pid "$p" --name "Orvane Stakkal Pro - " | head -1)
  [[ -n $main ]] || fail "$name: no game window"
  xdotool windowactivate --sync "$main" 2>/dev/null || true
  xdotool key ctrl+n
  sleep 0.5
  for _ in $(seq 400); do
    # The name box: a small window of the program's name (a full-screen one
    # of that name stands behind the game).
    for box in $(xdotool search --onlyvisible --pid "$p" --name "^Orvane Stakkal Pro$" 2>/dev/null); do
      grep -qx "$box" <<<"$before" || { echo "$box"; return; }
    done
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    xdotool key --delay 60 space space 2>/dev/null || true
  done
  fail "$name: the game never ended with the name box"
}

enter_name() {
  xdotool windowactivate --sync "$1" 2>/dev/null || true
  xdotool type "$2"
  xdotool key Return
}

start first
start second
box1=$(play_to_name_box first "${pids[0]}")
box2=$(play_to_name_box second "${pids[1]}")
# The second name is written while the first box is still open.
enter_name "$box2" Ben
for _ in $(seq 100); do grep -q '^Ben:' "$program/scores/scores.lst" && break; sleep 0.1; done
grep -q '^Ben:' "$program/scores/scores.lst" || fail "the second copy's name was not written"
enter_name "$box1" Ann
for _ in $(seq 100); do grep -q '^Ann:' "$program/scores/scores.lst" && break; sleep 0.1; done
cat "$program/scores/scores.lst"
grep -q '^Ann:' "$program/scores/scores.lst" || fail "the first copy's name was not written"
grep -q '^Ben:' "$program/scores/scores.lst" || fail "the first copy's name wrote over the second's"
echo "two copies, one table: both names kept"
