#!/usr/bin/env bash
# Benchmark of the desktop program under Xvfb: start-up time, CPU while a game
# runs untouched at level 0 and while idle, and resident memory after a game.
# Prints figures; asserts nothing. Needs a built ${BUILD_DIR:-build}/bin/ostakpro.
#   BENCH_MUSIC=1       start with the music on (the store's "Play Music")
#   BENCH_FULLSCREEN=1  start with the full-screen backdrop
#   BENCH_RUNS=n        start-ups measured (median and best printed), 5 by default
#   BENCH_SECONDS=s     length of each CPU sample, 10 by default
#   BENCH_STARTUP_ONLY=1  measure the start-up only
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
bin="$build/bin/ostakpro"
[[ -x "$bin" ]] || { echo "bench-shell: $bin not built" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "bench-shell: xdotool missing (scripts/setup.sh)" >&2; exit 1; }
seconds=${BENCH_SECONDS:-10}
runs=${BENCH_RUNS:-5}
music=$([[ ${BENCH_MUSIC:-0} == 1 ]] && echo true || echo false)
screen_mode=$([[ ${BENCH_FULLSCREEN:-0} == 1 ]] && echo 1 || echo 0)

display=50
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
work=$(mktemp -d)
Xvfb ":$display" -screen 0 1024x768x24 -noreset >"$work/xvfb.log" 2>&1 &
xvfb=$!
pid=
cleanup() {
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.1; done
export DISPLAY=":$display" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME/Orvane Group" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# A store as a run of this version leaves it.
cat >"$XDG_CONFIG_HOME/Orvane Group/Orvane Stakkal Pro.conf" <<CONF
[General]
Run%20Registry=no
Version%20of%20Game=1.004
Starting%20Level=" 0"
Play%20Music=$music
Play%20Sounds=true
Language=English
Skin=" 5"
Rotate%20Figure=left
BackgroundColor=" 16744576"
Quadrel%20Type=" 1"
Screen%20Mode=" $screen_mode"
Hint=true
DisLines=true
Game%20Control=" 0"
Fill%20Lines=false
CONF
# With the music on, the default playlist of the build's music folder plays.
if [[ $music == true ]]; then
  {
    echo "[Music]"
    i=0
    for tune in aquarell arioso butrfly corsair dance dialogue january jstvalse moroka serenade; do
      echo "MusicCustomFileName$i=$(cd "$build/bin/music" && pwd)/$tune.mid"
      echo "Music$i=1"
      i=$((i + 1))
    done
  } >>"$XDG_CONFIG_HOME/Orvane Group/Orvane Stakkal Pro.conf"
fi

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
cpu_percent() {  # over $seconds seconds
  local a b
  a=$(cpu_ticks); sleep "$seconds"; b=$(cpu_ticks)
  awk -v d=$((b - a)) -v t="$ticks" -v s="$seconds" 'BEGIN { printf "%.3f", 100 * d / t / s }'
}

# Start-up: launch to the first turn of the event loop after the window is
# shown. The program prints its marks on the wall clock, with the processor
# time of its user interface thread, which a busy machine does not inflate as
# it does the wall clock. All runs but the last end themselves (OSTAK_BENCH=2).
launch() {
  local mode=$1 start shown
  start=$(date +%s%3N)
  OSTAK_BENCH=$mode "$bin" >"$work/out.log" 2>"$work/err.log" &
  pid=$!
  # No polling while it starts: the marks carry their own times, and a loop of
  # greps would take processor time from the program being measured.
  if [[ $mode == 2 ]]; then
    wait "$pid" 2>/dev/null || true
    pid=
  else
    sleep 2
  fi
  shown=$(awk '/OSTAK_BENCH shown/ {print $3}' "$work/err.log")
  painted=$(awk '/OSTAK_BENCH painted/ {print $3}' "$work/err.log")
  [[ -n "$shown" ]] || { echo "bench-shell: the window did not come up" >&2; cat "$work/err.log" >&2; exit 1; }
  times+=($((shown - start)))
  [[ -n "$painted" ]] && paints+=($((painted - start)))
  cpus+=($(awk '/OSTAK_BENCH painted/ {printf "%d", $4}' "$work/err.log"))
  marks=$(awk -v s="$start" '/^OSTAK_BENCH/ {n = NF; printf "%s %d/%d, ", substr($0, 13, index($0, $(n - 1)) - 14), $(n - 1) - s, $n}' "$work/err.log")
}
times=()
paints=()
cpus=()
for run in $(seq "$runs"); do
  if ((run < runs)); then launch 2; else launch 1; fi
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
cpu_sorted=($(printf '%s\n' "${cpus[@]}" | sort -n))
echo "music $music, full screen $screen_mode"
if ((${#paints[@]} > 0)); then
  paint_sorted=($(printf '%s\n' "${paints[@]}" | sort -n))
  echo "start to main window shown (its first paint): median ${paint_sorted[$((${#paints[@]} / 2))]} ms, best ${paint_sorted[0]} ms over ${#paints[@]} runs (target < 150)"
fi
echo "start to the first event-loop turn after start-up: median ${sorted[$((runs / 2))]} ms, best ${sorted[0]} ms"
echo "  processor time of the UI thread at the first paint: median ${cpu_sorted[$((runs / 2))]} ms, best ${cpu_sorted[0]} ms"
echo "  marks of the last run (ms after launch/UI thread ms): ${marks%, }"
[[ ${BENCH_STARTUP_ONLY:-0} == 1 ]] && exit 0

sleep 1
echo "CPU idle: $(cpu_percent) % (target < 0.05)"

win=$(xdotool search --name "Orvane Stakkal Pro - " | head -1)
xdotool key --window "$win" ctrl+n
sleep 0.5
echo "CPU while a game runs at level 0 without input: $(cpu_percent) % (target < 0.5)"

# End the game: drop every piece until the well is full.
for _ in $(seq 60); do
  xdotool key --window "$win" space
  sleep 0.15
done
sleep 1
rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
echo "resident memory after a game: $((rss / 1024)) MB (target < 70)"
echo "key to screen: the key handler moves the piece and repaints in the same event-loop turn (no timer between)"
