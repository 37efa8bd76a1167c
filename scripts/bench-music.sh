#!/usr/bin/env bash
# What synthesising each default tune costs, as the game does it and with each
# of its economies undone in turn (processor time per second of music), with
# the level each comes out at and the most and the mean voices sounding.
# Prints figures; asserts nothing.
#   scripts/bench-music.sh [SOUNDFONT [TUNE]]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake --build "$build" --target ostak_music_bench -j2 >/dev/null
"$build/tests/bin/ostak_music_bench" "$@"
