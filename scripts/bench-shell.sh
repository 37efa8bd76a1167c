#!/usr/bin/env bash
# Benchmark of the desktop program under Xvfb: start-up time; CPU with no game
# and during a game (untouched, level 0), each with the music off, with the
# music playing into a private PulseAudio server's null sink (a real sound
# server, started here and stopped at the end), and with the music on but no
# sound device at all, side by side; resident and peak memory.
# The music into the sound server is measured twice: synthesised, as when a
# tune plays for the first time (the cache folder emptied before each run),
# and read back from the renderings the game keeps of tunes played to their
# end (the cache folder filled once at the start by ostak_render_ahead, as the
# game would fill it). The program's cache folder is one of this script's own.
# The machine may be busy with other work: the start-ups with the music on and
# off are interleaved run by run, and the CPU of music on and off is measured
# in interleaved rounds, so that both sides of each pair see the same load.
# Prints figures; asserts nothing. Needs a built ${BUILD_DIR:-build}/bin/ostakpro,
# and pulseaudio (scripts/setup.sh) for the sound-server column.
#   BENCH_MUSIC=1       the single-setting start-up runs with the music on
#   BENCH_FULLSCREEN=1  start with the full-screen backdrop
#   BENCH_RUNS=n        start-ups of the single setting (median and best), 5 by default
#   BENCH_PAIRS=n       start-ups with music on and off, interleaved, into the
#                       sound server (every run printed, with median and worst), 10 by default
#   BENCH_ROUNDS=n      interleaved rounds of music off / synthesised / from its
#                       rendering, 3 by default
#   BENCH_SECONDS=s     length of each CPU sample, 20 by default
#   BENCH_STARTUP_ONLY=1  measure the start-up only
#   BENCH_SOUNDS=false  the effect sounds off (the store's "Play Sounds"; on by default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
bin="$build/bin/ostakpro"
[[ -x "$bin" ]] || { echo "bench-shell: $bin not built" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "bench-shell: xdotool missing (scripts/setup.sh)" >&2; exit 1; }
cmake --build "$build" --target ostak_render_ahead -j2 >/dev/null ||
  { echo "bench-shell: ostak_render_ahead does not build" >&2; exit 1; }
seconds=${BENCH_SECONDS:-20}
runs=${BENCH_RUNS:-5}
pairs=${BENCH_PAIRS:-10}
rounds=${BENCH_ROUNDS:-3}
music=$([[ ${BENCH_MUSIC:-0} == 1 ]] && echo true || echo false)
screen_mode=$([[ ${BENCH_FULLSCREEN:-0} == 1 ]] && echo 1 || echo 0)

display=${BENCH_DISPLAY:-50}
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
work=$(mktemp -d)
Xvfb ":$display" -screen 0 1024x768x24 -noreset >"$work/xvfb.log" 2>&1 &
xvfb=$!
pid=
pulse=
cleanup() {
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
  [[ -n "$pulse" ]] && { kill "$pulse" 2>/dev/null; wait "$pulse" 2>/dev/null; } || true
  [[ -n "$wm" ]] && kill "$wm" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.1; done
# A window manager, so that the window is active and takes its shortcuts (Exit).
wm=
if command -v openbox >/dev/null; then
  DISPLAY=":$display" openbox >"$work/openbox.log" 2>&1 &
  wm=$!
fi
export DISPLAY=":$display" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME/Orvane Group" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The program's cache folder, where it keeps the tunes it has rendered: one
# that this script fills with every default tune, and one emptied before each
# run that must synthesise. The player's own cache is never touched.
rendered_cache="$work/cache-rendered"
empty_cache="$work/cache-empty"
tunes_in() { echo "$1/Orvane Group/Orvane Stakkal Pro/tunes"; }
export XDG_CACHE_HOME="$empty_cache"
mkdir -p "$empty_cache"
prefill_load=$(cut -d' ' -f1-3 /proc/loadavg)
prefill_start=$(date +%s%3N)
"$build/tests/bin/ostak_render_ahead" "$(tunes_in "$rendered_cache")" "$build"/bin/music/*.mid >"$work/render-ahead.log" ||
  { echo "bench-shell: the tunes could not be rendered ahead" >&2; cat "$work/render-ahead.log" >&2; exit 1; }
prefill_ms=$(($(date +%s%3N) - prefill_start))
# No sound device unless this script provides one: a sound server of the
# machine is not used, and there is no sound card here.
export PULSE_SERVER="unix:$work/no-such-server"

# A store as a run of this version leaves it; $1: "Play Music".
write_store() {
local music=$1 sounds=${2:-${BENCH_SOUNDS:-true}}
cat >"$XDG_CONFIG_HOME/Orvane Group/Orvane Stakkal Pro.conf" <<CONF
[General]
Run%20Registry=no
Version%20of%20Game=1.004
Starting%20Level=" 0"
Play%20Music=$music
Play%20Sounds=$sounds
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
}
write_store "$music"

# A private PulseAudio server with a null sink is the sound device of the
# paired start-ups and of the music's cost: the music goes through a real server.
if command -v pulseaudio >/dev/null; then
  source tests/media/private_pulse.sh
  start_private_pulse "$work/pulse" bench ||
    { echo "bench-shell: the sound server did not start" >&2; cat "$work/pulse.log" >&2; }
else
  echo "bench-shell: pulseaudio missing (scripts/setup.sh): no sound-server column" >&2
fi

server="unix:$work/pulse/native"
[[ -n "$pulse" ]] || server="unix:$work/no-such-server"

ticks=$(getconf CLK_TCK)
# The machine's load (1, 5 and 15 minutes), printed with each figure: other
# work on the machine shows in every figure taken beside it.
loadavg() { cut -d' ' -f1-3 /proc/loadavg; }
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
echo "music $music, full screen $screen_mode (load average $(loadavg))"
if ((${#paints[@]} > 0)); then
  paint_sorted=($(printf '%s\n' "${paints[@]}" | sort -n))
  echo "start to main window shown (its first paint): median ${paint_sorted[$((${#paints[@]} / 2))]} ms, best ${paint_sorted[0]} ms over ${#paints[@]} runs (target < 150)"
fi
echo "start to the first event-loop turn after start-up: median ${sorted[$((runs / 2))]} ms, best ${sorted[0]} ms"
# A run that ends itself may end before its first paint: only the runs that painted count.
if ((${#cpus[@]} > 0)); then
  echo "  processor time of the UI thread at the first paint: median ${cpu_sorted[$((${#cpus[@]} / 2))]} ms, best ${cpu_sorted[0]} ms over ${#cpus[@]} runs"
fi
echo "  marks of the last run (ms after launch/UI thread ms): ${marks%, }"

if [[ ${BENCH_STARTUP_ONLY:-0} == 1 ]]; then
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
else
  sleep 1
  echo "CPU idle: $(cpu_percent) % (target < 0.05)"

  win=$(xdotool search --onlyvisible --name "Orvane Stakkal Pro - " | head -1)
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
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
fi

# Start to the game window with the music on and off, interleaved run by run
# (the order turned every pair), each program playing into the sound server;
# then Exit (Ctrl+X) with the music playing, to the end of the process.
startup_once() {
  local music=$1 start painted w t0 gone
  write_store "$music"
  start=$(date +%s%3N)
  OSTAK_BENCH=1 PULSE_SERVER=$server XDG_CACHE_HOME=$rendered_cache "$bin" >"$work/out.log" 2>"$work/err.log" &
  pid=$!
  # the device modules, the soundfont and the first track come in meanwhile
  sleep 3
  painted=$(awk '/OSTAK_BENCH painted/ {print $3}' "$work/err.log")
  [[ -n "$painted" ]] || { echo "bench-shell: the window did not come up" >&2; cat "$work/err.log" >&2; exit 1; }
  startup_ms=$((painted - start))
  # The user interface thread's own processor time to the first paint: what the
  # start-up does itself, which a busy machine does not stretch as it does the wall clock.
  startup_cpu=$(awk '/OSTAK_BENCH painted/ {printf "%d", $4}' "$work/err.log")
  w=$(xdotool search --onlyvisible --name "Orvane Stakkal Pro - " 2>/dev/null | head -1)
  xdotool windowactivate --sync "$w" 2>/dev/null || true
  t0=$(date +%s%3N)
  xdotool key ctrl+x
  gone=
  for _ in $(seq 1000); do
    kill -0 "$pid" 2>/dev/null || { gone=$(date +%s%3N); break; }
    sleep 0.01
  done
  [[ -n "$gone" ]] && exit_ms=$((gone - t0)) || { exit_ms=">10000"; kill -9 "$pid"; }
  wait "$pid" 2>/dev/null || true
  pid=
}
declare -A start_ms start_cpu exit_times
on_list=() off_list=() diff_list=() cpu_on=() cpu_off=() cpu_diff=()
pairs_load_before=$(loadavg)
for pair in $(seq "$pairs"); do
  order=(true false)
  ((pair % 2 == 0)) && order=(false true)
  for m in "${order[@]}"; do
    startup_once "$m"
    start_ms[$m]=$startup_ms
    start_cpu[$m]=$startup_cpu
    exit_times[$m]="${exit_times[$m]:-}$exit_ms "
  done
  on_list+=("${start_ms[true]}")
  off_list+=("${start_ms[false]}")
  diff_list+=($((start_ms[true] - start_ms[false])))
  cpu_on+=("${start_cpu[true]}")
  cpu_off+=("${start_cpu[false]}")
  cpu_diff+=($((start_cpu[true] - start_cpu[false])))
done
stats() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {printf "median %d, worst %d", v[int((NR + 1) / 2)], v[NR]}'; }
echo
echo "start to the game window's first paint, $pairs runs each, interleaved, into the sound server, the tunes' renderings in the cache (load average $pairs_load_before before, $(loadavg) after):"
echo "  music on:  ${on_list[*]} ms ($(stats "${on_list[@]}"))"
echo "  music off: ${off_list[*]} ms ($(stats "${off_list[@]}"))"
echo "  on - off, pair by pair: ${diff_list[*]} ms ($(stats "${diff_list[@]}"); goal <= 10 in every pair)"
echo "  processor time of the UI thread to the first paint, music on: ${cpu_on[*]} ms ($(stats "${cpu_on[@]}")); off: ${cpu_off[*]} ms ($(stats "${cpu_off[@]}"))"
echo "    on - off, pair by pair: ${cpu_diff[*]} ms ($(stats "${cpu_diff[@]}"))"
echo "Exit (Ctrl+X) to the end of the process, music on: ${exit_times[true]}ms; off: ${exit_times[false]}ms"

[[ ${BENCH_STARTUP_ONLY:-0} == 1 ]] && exit 0

# One run of the program: CPU with no game, then during a game, and the
# resident memory; $1 the row, $2 "Play Music", $3 the sound server's address,
# $4 the cache: "rendered" (the tunes' renderings there), "empty" (emptied
# first: the music is synthesised), $5 "Play Sounds".
declare -A cpu_idle cpu_game mem peak threads streams server_cpu server_game_cpu load music_from
# Each thread of the program: id, name and processor time in nanoseconds.
thread_times() {
  local t
  for t in /proc/"$pid"/task/*; do
    echo "$(basename "$t") $(cat "$t/comm" 2>/dev/null) $(awk '{print $1}' "$t/schedstat" 2>/dev/null)"
  done
}
pulse_ticks() { [[ -n $pulse ]] && awk '{print $14 + $15}' "/proc/$pulse/stat" || echo 0; }
measure() {
  local key=$1 music=$2 server=$3 cache=$4 sounds=${5:-${BENCH_SOUNDS:-true}}
  local cache_home=$empty_cache
  if [[ $cache == rendered ]]; then
    cache_home=$rendered_cache
  else
    rm -rf "$empty_cache"
    mkdir -p "$empty_cache"
  fi
  write_store "$music" "$sounds"
  # The game marks a rendering it reads back as used now: newer than this mark.
  touch "$work/run-start"
  PULSE_SERVER=$server XDG_CACHE_HOME=$cache_home "$bin" >"$work/out.log" 2>"$work/err.log" &
  pid=$!
  local w=
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --name "Orvane Stakkal Pro - " 2>/dev/null | head -1) && [[ -n "$w" ]] && break
    sleep 0.1
  done
  # The device modules come in after the window, the music starts then, and a
  # first track's soundfont takes a moment: measure what follows.
  sleep 4
  local p0 p1
  p0=$(pulse_ticks)
  cpu_idle[$key]=$(cpu_percent)
  p1=$(pulse_ticks)
  server_cpu[$key]=$(awk -v d=$((p1 - p0)) -v t="$ticks" -v s="$seconds" 'BEGIN { printf "%.3f", 100 * d / t / s }')
  streams[$key]=-
  if [[ $server == unix:$work/pulse/native ]]; then
    streams[$key]=$(PULSE_SERVER=$server pactl list short sink-inputs 2>/dev/null | wc -l)
  fi
  xdotool key --window "$w" ctrl+n
  sleep 0.5
  load[$key]=$(loadavg)
  p0=$(pulse_ticks)
  thread_times >"$work/threads.0"
  cpu_game[$key]=$(cpu_percent)
  thread_times >"$work/threads.1"
  p1=$(pulse_ticks)
  # Per thread, in a game: where the processor time goes.
  threads[$key]=$(awk -v s="$seconds" 'NR == FNR {a[$1] = $NF; next}
    {d = $NF - a[$1]; if (d > 0) {$1 = ""; $NF = ""; printf "%s %.3f %%, ", $0, d / 1e7 / s}}' \
    "$work/threads.0" "$work/threads.1" | sed 's/  */ /g; s/, $//')
  server_game_cpu[$key]=$(awk -v d=$((p1 - p0)) -v t="$ticks" -v s="$seconds" 'BEGIN { printf "%.3f", 100 * d / t / s }')
  [[ $server == unix:$work/pulse/native ]] || server_game_cpu[$key]=-
  mem[$key]=$(( $(awk '/VmRSS/ {print $2}' "/proc/$pid/status") / 1024 ))
  peak[$key]=$(( $(awk '/VmHWM/ {print $2}' "/proc/$pid/status") / 1024 ))
  # What the music played from, told by the cache folder: a rendering read
  # back is marked used, a tune synthesised is being kept (a part file).
  local tunes
  tunes=$(tunes_in "$cache_home")
  music_from[$key]="nothing kept or read"
  if [[ -n $(find "$tunes" -name '*.pcm' -newer "$work/run-start" 2>/dev/null) ]]; then
    music_from[$key]="read back"
  elif [[ -n $(find "$tunes" -name '*.part.*' 2>/dev/null) ]]; then
    music_from[$key]="synthesised"
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}
# The three settings in turn, the order turned every round, so that each sees
# the same load as the others.
settings=("off false rendered" "synthesised true empty" "rendered true rendered")
for round in $(seq "$rounds"); do
  for i in 0 1 2; do
    read -r setting setting_music setting_cache <<<"${settings[$(((round - 1 + i) % 3))]}"
    measure "$setting $round" "$setting_music" "$server" "$setting_cache"
  done
done
measure quiet false "$server" empty false
measure none true "unix:$work/no-such-server" empty

echo
echo "the tunes rendered ahead into the cache folder in $prefill_ms ms (load average $prefill_load before):"
sed 's/^/  /' "$work/render-ahead.log"
echo
echo "CPU of the program, % of one core over $seconds s   no game   in a game   memory (peak)   streams into the server (the server's own CPU: no game / in a game)   the music, by the cache folder   load average in the game"
row() { printf '%-50s %7s   %9s   %3s MB (%3s MB)   %s (%s %% / %s %%)   %s   %s\n' "$1" "${cpu_idle[$2]}" "${cpu_game[$2]}" "${mem[$2]}" "${peak[$2]}" "${streams[$2]}" "${server_cpu[$2]}" "${server_game_cpu[$2]}" "${music_from[$2]}" "${load[$2]}"; }
for round in $(seq "$rounds"); do
  row "music off (round $round)" "off $round"
  row "music playing, synthesised (round $round)" "synthesised $round"
  row "music playing, from its rendering (round $round)" "rendered $round"
done
row "music off, effect sounds off too" quiet
row "music on, no sound device (timing only)" none
# $1 the setting, $2 its words: the difference to music off, round by round and summed up.
against_off() {
  local setting=$1 words=$2 round game_diffs=()
  echo "$words minus music off, whole process, round by round (no game / in a game):"
  for round in $(seq "$rounds"); do
    awk -v r="$round" -v a="${cpu_idle[$setting $round]}" -v b="${cpu_idle[off $round]}" \
      -v c="${cpu_game[$setting $round]}" -v d="${cpu_game[off $round]}" \
      'BEGIN { printf "  round %d: %+.3f / %+.3f %% of a core\n", r, a - b, c - d }'
    game_diffs+=("$(awk -v c="${cpu_game[$setting $round]}" -v d="${cpu_game[off $round]}" 'BEGIN { printf "%.3f", c - d }')")
  done
  printf '%s\n' "${game_diffs[@]}" | sort -n | awk -v w="$words" '{v[NR] = $1; s += $1}
    END {printf "in a game, %s - music off: mean %+.3f, median %+.3f, worst %+.3f %% of a core (goal <= 0.5)\n", w, s / NR, v[int((NR + 1) / 2)], v[NR]}'
}
against_off synthesised "music synthesised"
against_off rendered "music from its rendering"
echo "threads in a game with the music synthesised (round 1): ${threads[synthesised 1]}"
echo "threads in a game with the music from its rendering (round 1): ${threads[rendered 1]}"
echo "threads in a game with the music off (round 1): ${threads[off 1]}"
echo "goals: music playing in a game <= music off + 0.5; peak memory with music <= 60 MB; a game with music off <= 0.3; no sound device < 0.5"
echo "(with a sound server the effect sounds play from its sample cache: the server mixes them, the program sends one request a sound)"
