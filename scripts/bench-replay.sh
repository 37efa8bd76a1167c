#!/usr/bin/env bash
# Replays: prints what recording costs a game, the time to seek to the end of
# a long game (scaled to 30 minutes), the processor share of watching at 8x,
# and a 10-minute game's file size. Figures, never a pass or a fail.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
[[ -f $build/CMakeCache.txt ]] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target ostak_bench_replay >/dev/null
"$build/tests/bin/ostak_bench_replay"
