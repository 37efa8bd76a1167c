#!/usr/bin/env bash
# Benchmark of the sound at the whole desktop's cost: the program in a game
# (untouched, level 0) and the sound server's own processes beside it, on a
# private PulseAudio and on a private PipeWire (pipewire, wireplumber and
# pipewire-pulse on a session bus of their own), each with a null sink,
# both started here and stopped at the end. For the effect sounds and the
# music each on and off (the music read back from the renderings the game
# keeps, filled once at the start by ostak_render_ahead; and once
# synthesised, the cache emptied first), it prints the program's CPU, the
# server's, and both, and what each setting costs over sounds and music off.
# Then the effect sounds' latency on each server, with and without the music.
# The machine may be busy with other work: every setting runs on both servers
# in turn, the order of servers and settings turned every round, so that each
# pair sees the same load; the load average is printed beside every figure.
# Prints figures; asserts nothing.
#   BENCH_SECONDS=s   length of each CPU sample, 15 by default
#   BENCH_ROUNDS=n    rounds over every setting and server, 2 by default
#   BENCH_PLAYS=n     effects timed for each latency figure, 30 by default
#   BENCH_SERVERS="pulseaudio pipewire"  the servers to measure
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
bin="$build/bin/ostakpro"
[[ -x "$bin" ]] || { echo "bench-servers: $bin not built" >&2; exit 1; }
for tool in xdotool Xvfb pactl; do
  command -v $tool >/dev/null || { echo "bench-servers: $tool missing (scripts/setup.sh)" >&2; exit 1; }
done
cmake --build "$build" --target ostak_render_ahead ostak_effect_latency -j2 >/dev/null ||
  { echo "bench-servers: the benchmark's tools do not build" >&2; exit 1; }
seconds=${BENCH_SECONDS:-15}
rounds=${BENCH_ROUNDS:-2}
plays=${BENCH_PLAYS:-30}
servers=(${BENCH_SERVERS:-pulseaudio pipewire})

work=$(mktemp -d)
pid=
pulse=
pipewire_pids=()
xvfb=
wm=
cleanup() {
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
  [[ -n "$pulse" ]] && { kill "$pulse" 2>/dev/null; wait "$pulse" 2>/dev/null; } || true
  ((${#pipewire_pids[@]})) && stop_private_pipewire
  [[ -n "$wm" ]] && kill "$wm" 2>/dev/null || true
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset >"$work/xvfb.log" 2>&1 3>"$work/display" &
xvfb=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
display=$(head -1 "$work/display")
[[ -n $display ]] || { echo "bench-servers: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"
# A window manager, so that the window is active and takes its shortcuts.
if command -v openbox >/dev/null; then
  openbox >"$work/openbox.log" 2>&1 &
  wm=$!
fi
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME/Orvane Group" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
rendered_cache="$work/cache-rendered"
empty_cache="$work/cache-empty"
tunes_in() { echo "$1/Orvane Group/Orvane Stakkal Pro/tunes"; }
"$build/tests/bin/ostak_render_ahead" "$(tunes_in "$rendered_cache")" "$build"/bin/music/*.mid >"$work/render-ahead.log" ||
  { echo "bench-servers: the tunes could not be rendered ahead" >&2; cat "$work/render-ahead.log" >&2; exit 1; }

# A store as a run of this version leaves it; $1 "Play Music", $2 "Play Sounds".
write_store() {
  local music=$1 sounds=$2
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
Screen%20Mode=" 0"
Hint=true
DisLines=true
Game%20Control=" 0"
Fill%20Lines=false
CONF
  if [[ $music == true ]]; then
    {
      echo "[Music]"
      local i=0 tune
      for tune in aquarell arioso butrfly corsair dance dialogue january jstvalse moroka serenade; do
        echo "MusicCustomFileName$i=$(cd "$build/bin/music" && pwd)/$tune.mid"
        echo "Music$i=1"
        i=$((i + 1))
      done
    } >>"$XDG_CONFIG_HOME/Orvane Group/Orvane Stakkal Pro.conf"
  fi
}

# The servers, each with its own null sink and socket.
declare -A address server_pids
for server in "${servers[@]}"; do
  case $server in
    pulseaudio)
      source tests/media/private_pulse.sh
      start_private_pulse "$work/pulse" bench ||
        { echo "bench-servers: PulseAudio did not start" >&2; cat "$work/pulse.log" >&2; exit 1; }
      address[$server]="unix:$work/pulse/native"
      server_pids[$server]=$pulse
      ;;
    pipewire)
      source tests/media/private_pipewire.sh
      start_private_pipewire "$work/pw" bench ||
        { echo "bench-servers: PipeWire did not start" >&2; cat "$work/pw.log" >&2; exit 1; }
      address[$server]="unix:$work/pw/pulse/native"
      # pipewire, wireplumber, pipewire-pulse: not the session bus
      server_pids[$server]="${pipewire_pids[*]:1}"
      ;;
    *) echo "bench-servers: unknown server $server" >&2; exit 1 ;;
  esac
done
# What the server told: its rate and format.
for server in "${servers[@]}"; do
  echo "$server: $(PULSE_SERVER=${address[$server]} pactl info | awk -F': ' '/Server Name|Default Sample/ {printf "%s; ", $2}')"
done

ticks=$(getconf CLK_TCK)
loadavg() { cut -d' ' -f1-3 /proc/loadavg; }
ticks_of() { local p t=0; for p in "$@"; do t=$((t + $(awk '{print $14 + $15}' "/proc/$p/stat"))); done; echo $t; }
percent() { awk -v d="$1" -v t="$ticks" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * d / t / s }'; }

# The settings: "Play Sounds", "Play Music", the cache the music comes from.
declare -A setting_words=(
  [nothing]="nothing (sounds off, music off)"
  [sounds]="effect sounds only"
  [music]="music only, read back"
  [both]="sounds and music, read back"
  [synth]="music only, synthesised"
)
setting_names=(${BENCH_SETTINGS:-nothing sounds music both synth})
declare -A setting_args=(
  [nothing]="false false rendered"
  [sounds]="true false rendered"
  [music]="false true rendered"
  [both]="true true rendered"
  [synth]="false true empty"
)
declare -A game_cpu server_cpu load_at
# One run: the program started into $1 with setting $2, measured in a game.
measure() {
  local server=$1 setting=$2 key="$1 $2 $3" sounds music cache extra
  read -r sounds music cache extra <<<"${setting_args[$setting]}"
  local cache_home=$rendered_cache
  if [[ $cache == empty ]]; then
    cache_home=$empty_cache
    rm -rf "$empty_cache"
    mkdir -p "$empty_cache"
  fi
  write_store "$music" "$sounds"
  env $extra PULSE_SERVER=${address[$server]} XDG_CACHE_HOME=$cache_home "$bin" >"$work/out.log" 2>"$work/err.log" &
  pid=$!
  local w=
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --name "Orvane Stakkal Pro - " 2>/dev/null | head -1) && [[ -n "$w" ]] && break
    sleep 0.1
  done
  [[ -n $w ]] || { echo "bench-servers: the window did not come up" >&2; cat "$work/err.log" >&2; exit 1; }
  # The device modules, the sounds' upload and the first tune come in meanwhile.
  sleep 4
  xdotool key --window "$w" ctrl+n
  sleep 1
  local g0 s0 g1 s1
  load_at[$key]=$(loadavg)
  g0=$(ticks_of "$pid")
  s0=$(ticks_of ${server_pids[$server]})
  sleep "$seconds"
  g1=$(ticks_of "$pid")
  s1=$(ticks_of ${server_pids[$server]})
  game_cpu[$key]=$(percent $((g1 - g0)))
  server_cpu[$key]=$(percent $((s1 - s0)))
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
  # The server settles before the next run.
  sleep 2
}

echo "each sample $seconds s in a game, $rounds rounds; load average at the start: $(loadavg)"
for round in $(seq "$rounds"); do
  n=${#setting_names[@]}
  for i in $(seq 0 $((n - 1))); do
    setting=${setting_names[$(((round - 1 + i) % n))]}
    order=("${servers[@]}")
    if (((round + i) % 2 == 0)) && ((${#servers[@]} == 2)); then order=("${servers[1]}" "${servers[0]}"); fi
    for server in "${order[@]}"; do measure "$server" "$setting" "$round"; done
  done
done

echo
echo "CPU in a game, % of one core over $seconds s (mean of $rounds rounds; each round's figures and its load average after)"
for server in "${servers[@]}"; do
  echo "$server:"
  printf '  %-34s %7s %8s %7s   %s\n' "what plays" game server both "over nothing (game+server)"
  for setting in "${setting_names[@]}"; do
    local_rounds=""
    sum_g=0 sum_s=0 over=0
    for round in $(seq "$rounds"); do
      g=${game_cpu[$server $setting $round]} s=${server_cpu[$server $setting $round]}
      g0=${game_cpu[$server nothing $round]} s0=${server_cpu[$server nothing $round]}
      local_rounds+="$(awk -v g="$g" -v s="$s" -v g0="$g0" -v s0="$s0" 'BEGIN { printf "%.2f+%.2f (%+.2f)", g, s, g + s - g0 - s0 }') [${load_at[$server $setting $round]}]; "
      sum_g=$(awk -v a="$sum_g" -v b="$g" 'BEGIN { print a + b }')
      sum_s=$(awk -v a="$sum_s" -v b="$s" 'BEGIN { print a + b }')
      over=$(awk -v a="$over" -v g="$g" -v s="$s" -v g0="$g0" -v s0="$s0" 'BEGIN { print a + g + s - g0 - s0 }')
    done
    awk -v w="${setting_words[$setting]}" -v g="$sum_g" -v s="$sum_s" -v o="$over" -v r="$rounds" -v l="${local_rounds%; }" \
      'BEGIN { printf "  %-34s %7.2f %8.2f %7.2f   %+7.2f   rounds: %s\n", w, g / r, s / r, (g + s) / r, o / r, l }'
  done
done
echo "goal: sounds and music read back, game + server, at most +0.5 over nothing on both servers"

echo
echo "effect-sound latency, asking to the sink's mix ($plays plays each; goal within 16 ms):"
for server in "${servers[@]}"; do
  for music in "" --music; do
    line=$(PULSE_SERVER=${address[$server]} "$build/tests/bin/ostak_effect_latency" bench $music --plays "$plays" 2>&1 | tail -1)
    echo "  $server: $line [load $(loadavg)]"
  done
done
