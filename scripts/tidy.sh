#!/usr/bin/env bash
# The naming checks of .clang-tidy over every C++ file the build compiles (its
# compile_commands.json) and our headers they include. Prints each finding
# once and their count per folder; reports, never fails on a finding.
#   scripts/tidy.sh [REGEX]      only the files whose path under the tree matches
# BUILD_DIR names the build folder (default build); it is built first, since
# the tests include code that the build generates.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
command -v run-clang-tidy >/dev/null || { echo "tidy: clang-tidy missing (scripts/setup.sh)" >&2; exit 1; }
cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j2 >/dev/null
root=$(printf '%s' "$PWD" | sed 's/[][\.*^$+?(){}|]/\\&/g')
ours="^$root/(core|engines|shell|iconmenu|tools|tests)/"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
run-clang-tidy -quiet -j "${TIDY_JOBS:-2}" -p "$build" -header-filter="$ours" "$ours${1:-}" >"$out" 2>&1 || true
# run-clang-tidy colours its output: the colours go before reading it.
findings=$(sed 's/\x1b\[[0-9;]*m//g' "$out" | grep -E '^/.*: warning: .*\[[a-z-]+\]$' | sort -u |
  sed "s|^$PWD/||" || true)
if [[ -z $findings ]]; then
  echo "tidy: no findings"
  exit 0
fi
echo "$findings"
echo
echo "tidy: $(wc -l <<<"$findings") findings; by folder:"
cut -d/ -f1 <<<"$findings" | sort | uniq -c
