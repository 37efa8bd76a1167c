#!/usr/bin/env bash
# What the player's history costs with 100,000 games: reading the file, and
# opening Game > History until its picture is drawn (target: 200 ms), under a
# private Xvfb when there is one, else off screen; and noting a game near the
# bound and past it. Prints figures; asserts nothing.
#   scripts/bench-history.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake --build "$build" --target ostak_history_bench -j2 >/dev/null
bench="$build/tests/bin/ostak_history_bench"
if command -v Xvfb >/dev/null; then
  numberfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$numberfile" 2>/dev/null &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$numberfile"' EXIT
  for _ in $(seq 100); do [[ -s $numberfile ]] && break; sleep 0.1; done
  display=$(cat "$numberfile")
  echo "on Xvfb :$display"
  DISPLAY=:$display QT_QPA_PLATFORM=xcb "$bench" "$@"
else
  echo "off screen (no Xvfb)"
  QT_QPA_PLATFORM=offscreen "$bench" "$@"
fi
