#!/usr/bin/env bash
# The real program, its music playing into a private PulseAudio server's null
# sink, with a playlist of one short tune: the first play is synthesised and
# kept in the player's cache folder, the next ones are read back from it.
# Skipped (77) where the server program is not installed.
#   keeps_tunes.sh PATH/TO/ostakpro
set -euo pipefail
bin=$(readlink -f "$1")
command -v pulseaudio >/dev/null || { echo "keeps_tunes: no pulseaudio here"; exit 77; }
work=$(mktemp -d)
pid= pulse=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
  [[ -n $pulse ]] && kill "$pulse" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "keeps_tunes: $*" >&2
  echo "--- the program said:" >&2
  cat "$work/log" >&2 || true
  exit 1
}
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/run" OSTAKPRO_VERBOSE=1
unset QT_LOGGING_RULES
mkdir -p "$XDG_CONFIG_HOME/Orvane Group" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Two seconds: a note on each beat at the default 120 beats a minute.
{
  printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0'
  printf 'MTrk\x00\x00\x00\x2b'  # 43 bytes of events
  printf '\x00\xc0\x00\x00\x90\x3c\x5a\x83\x10\x80\x3c\x00'
  for _ in 1 2 3; do printf '\x50\x90\x3c\x5a\x83\x10\x80\x3c\x00'; done
  printf '\x50\xff\x2f\x00'
} >"$work/short.mid"
{
  printf '[General]\nPlay%%20Music=true\nPlay%%20Sounds=false\n[Music]\n'
  printf 'MusicCustomFileName0=%s\nMusic0=1\n' "$work/short.mid"
  for i in 1 2 3 4 5 6 7 8 9; do printf 'Music%d=0\n' "$i"; done
} >"$XDG_CONFIG_HOME/Orvane Group/Orvane Stakkal Pro.conf"

source "$(dirname "$0")/private_pulse.sh"
start_private_pulse "$work/pulse" keep || { echo "keeps_tunes: the sound server did not start"; exit 77; }
export PULSE_SERVER="unix:$work/pulse/native"

"$bin" >"$work/log" 2>&1 &
pid=$!
# Bounded, never timed: on a busy machine the tune only takes longer.
for _ in $(seq 1200); do
  grep -q "short.mid plays from its rendering" "$work/log" && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended"
  sleep 0.1
done
grep -q "audio output: \"pulseaudio\"" "$work/log" || fail "the music did not go to the server"
grep -q "the track is kept as rendered" "$work/log" || fail "the first play was not kept"
grep -q "short.mid plays from its rendering" "$work/log" || fail "the tune was not read back"
kept=("$XDG_CACHE_HOME/Orvane Group/Orvane Stakkal Pro/tunes/"*.pcm)
[[ ${#kept[@]} == 1 && -s ${kept[0]} ]] || fail "no rendering in the player's cache folder"
echo "keeps_tunes: kept $(basename "${kept[0]}") ($(stat -c %s "${kept[0]}") bytes) and read it back"
