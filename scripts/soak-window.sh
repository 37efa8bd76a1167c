#!/usr/bin/env bash
# The game window's long soak: "New Game", answered with Return, and four
# drops, round after round, on a private X server (Xvfb), printing the heap in
# use every 250 rounds and failing when it grows by a kilobyte a round or more.
#   scripts/soak-window.sh [ROUNDS]     (default 5000, some ten minutes)
# BUILD_DIR names the build folder (default build). The X server takes the
# first free display number.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5000}
build=${BUILD_DIR:-build}
cmake --build "$build" -j2 --target test_shell_soak ostakpad ostakmedia >/dev/null
numberFile=$(mktemp)
Xvfb -displayfd 5 -screen 0 1024x768x24 -noreset 5>"$numberFile" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$numberFile"' EXIT
for _ in $(seq 50); do [ -s "$numberFile" ] && break; sleep 0.1; done
display=":$(head -1 "$numberFile")"
DISPLAY="$display" QT_QPA_PLATFORM=xcb OSTAK_SOAK_ROUNDS="$rounds" \
  "$build/tests/bin/test_shell_soak" -maxwarnings 0 2>&1 | grep -E "heap in use|PASS|FAIL|Totals"
