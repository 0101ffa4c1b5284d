#!/usr/bin/env bash
# Writes the README's pictures of the level cycle (docs/screenshots/cycle_*.png) from a test run.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build -j4 --target skyramp skyramp_tests >/dev/null
SDL_VIDEODRIVER=offscreen SKYRAMP_CYCLE_SHOTS="$PWD/docs/screenshots" \
  build/skyramp_tests --gtest_filter='RunCycleFlows.ScreenshotsOfTheCycleOnRequest'
