#!/usr/bin/env bash
# The long soak: random games of every type under AddressSanitizer and
# UndefinedBehaviorSanitizer, in a build of its own; then the music stress
# test (toggles, previews, track ends and the Music Box against FluidSynth's
# audio thread) and the effect-sound stress (players made, destroyed and
# played against the sound-server library's thread, into a private server)
# under the same sanitizers, in a second build with the program's Qt parts;
# then the music devices' test (the sequencer's starts, stops and track ends
# against the sound server and FluidSynth's outputs) and the tunes kept rendered
# (written by the audio thread, read back by it) under the same sanitizers;
# then the same media tests under ThreadSanitizer, in a third build.
#   scripts/soak-sanitized.sh [GAMES] [SEED]     (default 100000 games, seed 1)
# After the media stress, the fuzz targets of the file readers (tests/fuzz) as libFuzzer
# programs built with clang, each from its corpus for SOAK_FUZZ_SECONDS
# (default 60; SOAK_FUZZ=0 leaves them out), in build-fuzz (SOAK_FUZZ_BUILD_DIR).
# SOAK_BUILD_DIR names the build folder (default build-soak), SOAK_MEDIA_BUILD_DIR
# the media one (default build-soak-media), SOAK_THREAD_BUILD_DIR the
# ThreadSanitizer one (default build-soak-thread); SOAK_MEDIA_SECONDS is how
# long each media stress runs on (default 60), SOAK_MEDIA=0 leaves the media
# tests out, SOAK_GAMES=0 the games, SOAK_THREAD=0 the ThreadSanitizer run.
set -euo pipefail
cd "$(dirname "$0")/.."
games=${1:-100000}
seed=${2:-1}
build=${SOAK_BUILD_DIR:-build-soak}
media_tests=(ostak_media_stress_test ostak_media_effect_server_test ostak_media_devices_test
  ostak_media_rendered_tunes_test)
export QT_QPA_PLATFORM=offscreen OSTAK_STRESS_SECONDS=${SOAK_MEDIA_SECONDS:-60}

if [[ ${SOAK_GAMES:-1} != 0 ]]; then
  cmake -S . -B "$build" -DOSTAK_SANITIZE=ON -DOSTAK_WITH_GUI=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j"$(nproc)" --target ostakpro-soak >/dev/null
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
    UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    "$build/tests/bin/ostakpro-soak" --games "$games" --seed "$seed"
fi

fuzz() {
  [[ ${SOAK_FUZZ:-1} == 0 ]] && return 0
  local fuzz_build=${SOAK_FUZZ_BUILD_DIR:-build-fuzz}
  # libFuzzer comes with clang; only this part of the soak needs them.
  local need=()
  for p in clang libclang-rt-14-dev; do
    [[ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)" == "install ok installed" ]] ||
      need+=("$p")
  done
  if [[ ${#need[@]} -gt 0 ]]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
  fi
  CC=clang CXX=clang++ cmake -S . -B "$fuzz_build" -DOSTAK_FUZZ=ON -DOSTAK_WITH_GUI=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  local targets=(settings scores history language wave replay)
  cmake --build "$fuzz_build" -j"$(nproc)" --target "${targets[@]/#/fuzz-}" >/dev/null
  for target in "${targets[@]}"; do
    # New inputs go to a scratch folder; the corpus in the tree stays as it is.
    local found="$fuzz_build/found-$target"
    mkdir -p "$found"
    ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" QT_QPA_PLATFORM=offscreen \
      "$fuzz_build/tests/bin/fuzz-$target" -max_total_time="${SOAK_FUZZ_SECONDS:-60}" \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="$fuzz_build/crash-$target-" \
      "$found" tests/fuzz/corpus/"$target"
  done
}

if [[ ${SOAK_MEDIA:-1} == 0 ]]; then
  fuzz
  exit 0
fi
media_build=${SOAK_MEDIA_BUILD_DIR:-build-soak-media}
cmake -S . -B "$media_build" -DOSTAK_SANITIZE=ON -DOSTAK_WITH_GUI=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$media_build" -j"$(nproc)" --target "${media_tests[@]}" >/dev/null
# Leaks are looked for in our code: the libraries below keep caches for the
# process's life (fonts, the toolkit's, FluidSynth's settings registry).
suppressions="$media_build/lsan-media.supp"
printf 'leak:%s\n' libfontconfig libglib libQt6 libfluidsynth libpulse libdbus >"$suppressions"
for test in "${media_tests[@]}"; do
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    LSAN_OPTIONS="suppressions=$suppressions" "$media_build/tests/bin/$test"
done

fuzz

# Races: the sample cache against the sound-server library's thread, the
# sequencer against its own thread and FluidSynth's audio thread. The
# libraries are not built for the sanitizer: it checks our code's accesses
# and follows the locks the libraries take, but not their own lock-free
# hand-overs (the sound-server library's packet lists, the toolkit's mutexes),
# so accesses made inside them are not checked (ignore_noninstrumented_modules);
# tests/media/tsan.supp names what else it cannot follow. The tests start
# their helper programs with a plain fork: the toolkit's way leaves the
# checker blind in the test process.
[[ ${SOAK_THREAD:-1} == 0 ]] && exit 0
thread_build=${SOAK_THREAD_BUILD_DIR:-build-soak-thread}
cmake -S . -B "$thread_build" -DOSTAK_SANITIZE_THREAD=ON -DOSTAK_WITH_GUI=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$thread_build" -j"$(nproc)" --target "${media_tests[@]}" >/dev/null
for test in "${media_tests[@]}"; do
  TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:suppressions=$PWD/tests/media/tsan.supp" \
    "$thread_build/tests/bin/$test"
done
