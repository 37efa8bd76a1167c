#!/usr/bin/env bash
# The real program, started and quit as a player would (offscreen, a fresh
# store, so the music is on; no sound device): it writes nothing on standard
# error. With --verbose, and with OSTAKPRO_VERBOSE=1, it shows its diagnostics,
# a device module that does not load among them, with the loader's reason.
#   quiet_start.sh PATH/TO/ostakpro
set -euo pipefail
bin=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
export PULSE_SERVER="unix:$work/no-such-server" OSTAK_QUIT_AFTER_MS=${QUIET_START_MS:-2000}
unset OSTAKPRO_VERBOSE QT_LOGGING_RULES
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
fail() { echo "quiet_start: $*" >&2; exit 1; }

# A first start (the store is written, the music starts) and a second one.
for run in first second; do
  timeout 60 "$bin" >"$work/out" 2>"$work/err" || fail "the $run start ended with $?: $(cat "$work/err")"
  [[ -s "$work/err" ]] && fail "the $run start wrote on standard error:"$'\n'"$(cat "$work/err")"
done
grep -q "Play%20Music=true" "$XDG_CONFIG_HOME/Orvane Group/Orvane Stakkal Pro.conf" || fail "the music was not on"

# Verbose: our diagnostics (no audio output here) show.
timeout 60 "$bin" --verbose >"$work/out" 2>"$work/err" || fail "--verbose run failed"
grep -q "^ostak.media .*no audio output" "$work/err" || fail "--verbose shows no media diagnostics:"$'\n'"$(cat "$work/err")"
OSTAKPRO_VERBOSE=1 timeout 60 "$bin" >"$work/out" 2>"$work/err" || fail "OSTAKPRO_VERBOSE run failed"
grep -q "^ostak.media " "$work/err" || fail "OSTAKPRO_VERBOSE=1 shows nothing"

# A damaged media module beside a copy of the program: quiet by default, its
# reason shown when verbose.
mkdir "$work/bin"
for f in "$(dirname "$bin")"/*; do ln -s "$f" "$work/bin/$(basename "$f")"; done
rm "$work/bin/ostakpro" "$work/bin/libostakmedia.so"
cp "$bin" "$work/bin/ostakpro"
echo "not a library" >"$work/bin/libostakmedia.so"
timeout 60 "$work/bin/ostakpro" >"$work/out" 2>"$work/err" || fail "the start without a media module failed"
[[ -s "$work/err" ]] && fail "the start without a media module wrote on standard error:"$'\n'"$(cat "$work/err")"
timeout 60 "$work/bin/ostakpro" --verbose >"$work/out" 2>"$work/err" || fail "--verbose without a media module failed"
grep -q "^ostak.devices .*libostakmedia.so.*cannot be loaded: ." "$work/err" ||
  fail "--verbose does not tell why the media module did not load:"$'\n'"$(cat "$work/err")"
