#!/usr/bin/env bash
# The long soak: random games of every type under AddressSanitizer and
# UndefinedBehaviorSanitizer, in a build of its own.
#   scripts/soak-sanitized.sh [GAMES] [SEED]     (default 100000 games, seed 1)
# SOAK_BUILD_DIR names the build folder (default build-soak).
set -euo pipefail
cd "$(dirname "$0")/.."
games=${1:-100000}
seed=${2:-1}
build=${SOAK_BUILD_DIR:-build-soak}
cmake -S . -B "$build" -DOSTAK_SANITIZE=ON -DOSTAK_WITH_GUI=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target ostakpro-soak >/dev/null
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
"$build/bin/ostakpro-soak" --games "$games" --seed "$seed"
