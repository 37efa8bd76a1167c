#!/usr/bin/env bash
# The real program under Xvfb, its music playing into a private PulseAudio
# server's null sink (or, with TOGGLE_SERVER=none, with no sound device): the
# Music command of the Options menu is chosen N times (2,000 by default) by
# its keys (Alt+O, M), as fast as the program takes them. The program must be
# alive at the end, its music in the state the last toggle left, and quit
# cleanly without a word on standard error.
#   music_toggle_loop.sh [N]      BUILD_DIR (default build), TOGGLE_DISPLAY (default 91)
set -euo pipefail
cd "$(dirname "$0")/../.."
count=${1:-2000}
bin="${BUILD_DIR:-build}/bin/ostakpro"
[[ -x $bin ]] || { echo "toggle loop: $bin not built" >&2; exit 1; }
display=${TOGGLE_DISPLAY:-91}
work=$(mktemp -d)
pid= xvfb= pulse=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
  [[ -n $pulse ]] && kill "$pulse" 2>/dev/null || true
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb ":$display" -screen 0 1024x768x24 -noreset >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.1; done
# The tunes the program renders are kept in this run's own cache folder.
export DISPLAY=":$display" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" XDG_CACHE_HOME="$work/cache"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export PULSE_SERVER="unix:$work/no-such-server"
if [[ ${TOGGLE_SERVER:-pulse} != none ]]; then
  source tests/media/private_pulse.sh
  start_private_pulse "$work/pulse" toggle || { echo "toggle loop: the sound server did not start" >&2; exit 1; }
  export PULSE_SERVER="unix:$work/pulse/native"
fi

# A fresh store: the music is on with the default playlist.
"$bin" 2>"$work/err" &
pid=$!
win=
for _ in $(seq 100); do
  win=$(xdotool search --name "Orvane Stakkal Pro - " 2>/dev/null | head -1) && [[ -n $win ]] && break
  sleep 0.1
done
[[ -n $win ]] || { echo "toggle loop: no window" >&2; exit 1; }
sleep 3  # the device modules come in and the music starts
xdotool mousemove --window "$win" 200 300
streams() { [[ -n $pulse ]] && pactl list short sink-inputs 2>/dev/null | wc -l || echo -; }
echo "toggle loop: before, $(streams) stream(s) into the server"
store="$XDG_CONFIG_HOME/Orvane Group/Orvane Stakkal Pro.conf"
music_setting() { awk -F= '/^Play%20Music/ {print $2}' "$store"; }
start=$(date +%s)
retries=0
state=$(music_setting)
for i in $(seq "$count"); do
  want=$([[ $state == true ]] && echo false || echo true)
  # Through the X server's keyboard (XTEST), as typed: the menu that opens
  # takes the M. A key typed before the menu is up goes to the game window
  # instead, as it would for a person: then Escape and type again.
  for try in 1 2 3 4 5; do
    xdotool key alt+o m
    for _ in $(seq 100); do [[ $(music_setting) == "$want" ]] && break; sleep 0.01; done
    [[ $(music_setting) == "$want" ]] && break
    kill -0 "$pid" 2>/dev/null || break
    retries=$((retries + 1))
    xdotool key Escape Escape
    sleep 0.2
  done
  kill -0 "$pid" 2>/dev/null || { echo "toggle loop: the program died after $i toggles" >&2; exit 1; }
  state=$(music_setting)
  [[ $state == "$want" ]] || { echo "toggle loop: toggle $i did not take (the program hangs?)" >&2; exit 1; }
  if ((i % 250 == 0)); then
    echo "toggle loop: $i toggles, $(($(date +%s) - start)) s, Play Music=$state, $(streams) stream(s), $retries retyped"
  fi
done
sleep 2
kill -0 "$pid" 2>/dev/null || { echo "toggle loop: the program died" >&2; exit 1; }
music=$(music_setting)
expected=$([[ $((count % 2)) == 0 ]] && echo true || echo false)
echo "toggle loop: $count toggles in $(($(date +%s) - start)) s ($retries retyped); alive; Play Music=$music (expected $expected); $(streams) stream(s)"
[[ $music == "$expected" ]] || { echo "toggle loop: the music is not where the toggles left it" >&2; exit 1; }
xdotool key ctrl+x
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  echo "toggle loop: Exit did not end the program" >&2
  command -v gdb >/dev/null && gdb -p "$pid" -batch -ex "thread apply all bt 12" 2>/dev/null | grep -E "^Thread|^#" >&2
  [[ -n $pulse ]] && { pactl list sink-inputs; pactl list sinks short; pactl list clients short; } >&2
  exit 1
fi
wait "$pid" && rc=0 || rc=$?
pid=
[[ $rc == 0 ]] || { echo "toggle loop: the program ended with $rc" >&2; exit 1; }
[[ -s $work/err ]] && { echo "toggle loop: standard error:" >&2; cat "$work/err" >&2; exit 1; }
echo "toggle loop: passed"
