#!/usr/bin/env bash
# Set-up, build and start the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
build=${BUILD_DIR:-build}
if [[ -x "$build/bin/ostakpro" ]]; then
  exec "$build/bin/ostakpro"
fi
# A build without the desktop program (OSTAK_WITH_GUI=OFF): a short scripted
# game in the simulator.
exec "$build/bin/ostakpro-sim" tools/sim/demo.sim
