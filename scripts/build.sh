#!/usr/bin/env bash
# Configures and builds everything into ./build (or $BUILD_DIR). In CI (CI
# set) compiler warnings are errors; OSTAK_WERROR=ON|OFF says so elsewhere.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
werror=${OSTAK_WERROR:-$([[ -n ${CI:-} ]] && echo ON || echo OFF)}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} -DOSTAK_WERROR="$werror" >/dev/null
cmake --build "$build" -j"$(nproc)"
