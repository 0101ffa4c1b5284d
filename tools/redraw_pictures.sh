#!/usr/bin/env bash
# Redraws every committed picture of the README (docs/screenshots/*.png) with the current code:
# the autoplayed run's five upright and three in landscape, and the level cycle's seven. The
# tests that draw them fail, naming this script, when the committed ones differ from what the
# code draws.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
[ -f "$build/CMakeCache.txt" ] || ./scripts/configure-build.sh
cmake --build "$build" -j4 --target skyramp skyramp_tests >/dev/null
SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy \
  SKYRAMP_PICTURES="$PWD/docs/screenshots" SKYRAMP_CYCLE_SHOTS="$PWD/docs/screenshots" \
  "$build/skyramp_tests" \
  --gtest_filter='*StandardPicturesTest.*:RunCycleFlows.PicturesOfTheCycleMatchTheCommittedOnes'
