#!/usr/bin/env bash
# Every data file the game opens, a row at a time replaced by a named pipe:
# each picture folder, the sounds, the tunes, the renderings of tunes, the
# help pages, the language files, the settings, the best-ten tables and the
# copies kept beside damaged ones. For each row the real program comes up on
# a private X server, a game is started and played (drops, the help window
# opened), and the program ends by itself. A reader that waited on a pipe
# would hold it for ever.
#   check_every_file_fifo.sh BUILD_BIN_DIR [ROW...]
# Skipped (77) without Xvfb or xdotool.
set -euo pipefail
bin=$(cd "$1" && pwd)
shift
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "no Xvfb or xdotool"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
pid= xvfb= pulse=
cleanup() {
  [[ -n $pid ]] && kill -9 "$pid" 2>/dev/null || true
  [[ -n $pulse ]] && kill "$pulse" 2>/dev/null || true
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

# The music into a private sound server's null sink, so that the tunes are
# synthesised and a tune played to its end is kept as a rendering.
export PULSE_SERVER="unix:$work/no-such-server"
if command -v pulseaudio >/dev/null; then
  source "$(dirname "$0")/../media/private_pulse.sh"
  if start_private_pulse "$work/pulse" fifo; then export PULSE_SERVER="unix:$work/pulse/native"; fi
fi

# Two seconds of one note a beat: played to its end and kept.
short_tune() {
  printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0'
  printf 'MTrk\x00\x00\x00\x2b'
  printf '\x00\xc0\x00\x00\x90\x3c\x5a\x83\x10\x80\x3c\x00'
  for _ in 1 2 3; do printf '\x50\x90\x3c\x5a\x83\x10\x80\x3c\x00'; done
  printf '\x50\xff\x2f\x00'
}

home=$work/home cache=$work/home/.cache
settings="$home/.config/Orvane Group/Orvane Stakkal Pro.conf"
tunes="$cache/Orvane Group/Orvane Stakkal Pro/tunes"
rounds=0

# A fresh copy of the program, its data as files of their own (so that any
# of them can be replaced), the player's settings (one value damaged, so that
# the copy beside it is looked at) and a damaged table.
setup() {
  # Each row a program folder of its own; the cache (and its renderings) stays.
  rounds=$((rounds + 1))
  program=$work/program-$rounds
  rm -f "$settings"*
  mkdir -p "$program" "$(dirname "$settings")" "$work/runtime"
  chmod 700 "$work/runtime"
  for f in "$bin"/ostakpro "$bin"/*.so; do cp "$f" "$program/"; done
  for d in pics sound music languages help scores; do cp -r "$bin/$d" "$program/$d"; done
  short_tune >"$program/music/short.mid"
  {
    printf '[General]\nPlay%%20Music=true\nPlay%%20Sounds=true\nRun%%20Registry=no\n'
    printf 'Version%%20of%%20Game=1.004\nSkin=" 2"\nHint=maybe\n[Music]\n'
    printf 'MusicCustomFileName0=%s\nMusic0=1\n' "$program/music/short.mid"
    for i in 1 2 3 4 5 6 7 8 9; do printf 'Music%d=0\n' "$i"; done
  } >"$settings"
  { printf 'Mia:5000\r\n'; for v in 900 800 700 600 500 400 300 200; do printf 'Anonymous:%s\r\n' $v; done
    printf 'Anonymous:1\0\r\n'; } >"$program/scores/scores.lst"
}

# Each file of the row becomes a named pipe; the row names them by pattern.
fifo_in_place() {
  local f
  for f in "$@"; do
    [[ -f $f || -L $f ]] || continue  # a folder is a row of its own
    rm -f "$f"
    mkfifo "$f"
  done
}

run() {
  local row=$1 log=$work/$1.log
  env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$cache" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
    OSTAK_BENCH=1 OSTAK_QUIT_AFTER_MS=${QUIT_AFTER_MS:-6000} \
    "$program/ostakpro" --verbose >"$log" 2>&1 &
  pid=$!
  local up=
  for _ in $(seq 600); do
    grep -q 'OSTAK_BENCH painted' "$log" && { up=1; break; }
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  [[ -n $up ]] || fail "$row: the program did not come up: $(tail -3 "$log")"
  # A game: New Game, then drops; the help window at the end.
  local win=
  for _ in $(seq 100); do
    win=$(xdotool search --pid "$pid" --name "Orvane Stakkal Pro" 2>/dev/null | head -1) && [[ -n $win ]] && break
    sleep 0.1
  done
  if [[ -n $win ]]; then
    xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus "$win" 2>/dev/null || true
    xdotool key --window "$win" ctrl+n 2>/dev/null || true
    sleep 0.5
    xdotool key Return 2>/dev/null || true
    for _ in 1 2 3 4 5 6; do xdotool key space 2>/dev/null || true; sleep 0.3; done
    xdotool key F1 2>/dev/null || true
  fi
  for _ in $(seq 900); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    command -v gdb >/dev/null && gdb -p "$pid" -batch -ex "thread apply all bt 8" 2>/dev/null |
      grep -E "^Thread|^#" | head -40 >&2
    fail "$row: the program did not end by itself"
  fi
  local rc=0
  wait "$pid" || rc=$?
  pid=
  [[ $rc == 0 ]] || fail "$row: the program ended with $rc: $(tail -3 "$log")"
  grep -q 'OSTAK_BENCH devices in' "$log" || fail "$row: the sounds and music never came in"
}

# Once as it is: the short tune plays to its end and is kept as a rendering.
setup
QUIT_AFTER_MS=9000 run baseline
rendered=0
[[ -d $tunes ]] && rendered=$(find "$tunes" -name '*.pcm' | wc -l)
echo "baseline: OK ($rendered rendering(s) kept)"

rows=("$@")
if [[ ${#rows[@]} == 0 ]]; then
  rows=()
  while IFS= read -r dir; do rows+=("pics:${dir#"$bin/"}"); done < <(find "$bin/pics" -type d | sort)
  rows+=(sounds tunes renderings help languages settings tables copies)
fi
for row in "${rows[@]}"; do
  setup
  case $row in
    pics:*) fifo_in_place "$program/${row#pics:}"/* ;;
    sounds) fifo_in_place "$program"/sound/* ;;
    tunes) fifo_in_place "$program"/music/* ;;
    renderings)
      [[ $rendered -gt 0 ]] || { echo "renderings: skipped (no sound server to render with)"; continue; }
      fifo_in_place "$tunes"/*.pcm ;;
    help) fifo_in_place "$program"/help/* ;;
    languages) fifo_in_place "$program"/languages/* ;;
    settings) fifo_in_place "$settings" ;;
    tables) fifo_in_place "$program"/scores/* ;;
    copies)
      for f in "$settings".damaged "$settings".utf-16le "$program"/scores/scores.lst.damaged \
        "$program"/scores/scores.lst.cp1252; do mkfifo "$f"; done ;;
    *) fail "no row $row" ;;
  esac
  [[ -n $(find "$program" "$home" -type p -print -quit) ]] || { [[ $row == pics:* ]] && { echo "$row: no files"; continue; }; }
  run "${row//\//_}"
  # The pipes are left as they were: nothing was written over them (a
  # rendering is the cache's own, and a new one may take a pipe's place).
  [[ $row == renderings || -n $(find "$program" "$home" -type p -print -quit) ]] ||
    fail "$row: a named pipe was replaced"
  echo "$row: OK"
done
echo "every file as a named pipe: OK"
