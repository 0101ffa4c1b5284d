#!/usr/bin/env bash
# The web part of ./test.sh: builds the page (./web.sh) and runs the browser suite
# (web/test/browser-suite.mjs) in headless Chromium, driven by puppeteer-core
# (scripts/web-puppeteer.sh). Needs the native build in build/: the suite compares the autoplay
# lines with it.
# Skipped, with a line saying why, where emscripten, Chromium or node cannot be had.
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in emcc chromium node npm; do
  if ! command -v "$tool" >/dev/null; then
    echo "web: skipped: no $tool on this machine (scripts/bootstrap.sh could not install it)"
    exit 0
  fi
done

started=$SECONDS
./web.sh
built=$SECONDS

modules=$(./scripts/web-puppeteer.sh)
SKYRAMP_PUPPETEER=$modules SKYRAMP_NATIVE=build/skyramp \
  node --test --test-reporter=tap web/test/browser-suite.mjs
echo "web: page built in $((built - started)) s, browser suite in $((SECONDS - built)) s"
