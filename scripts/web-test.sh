#!/usr/bin/env bash
# The web part of ./test.sh: builds the page (./web.sh) and runs the browser suite
# (web/test/browser-suite.mjs) in headless Chromium, with puppeteer-core installed from npm into
# the web cache. Needs the native build in build/ (the suite compares autoplay lines with it).
# Skipped, with a line saying why, where emscripten, Chromium or node cannot be had.
set -euo pipefail
cd "$(dirname "$0")/.."
cache=${SKYRAMP_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/skyramp-web}
puppeteer_version=24.43.1

for tool in emcc chromium node npm; do
  if ! command -v "$tool" >/dev/null; then
    echo "web: skipped: no $tool on this machine (scripts/bootstrap.sh could not install it)"
    exit 0
  fi
done

started=$SECONDS
./web.sh
built=$SECONDS

modules=$cache/node
if [ "$(node -p "try { require('$modules/node_modules/puppeteer-core/package.json').version } catch { '' }")" != "$puppeteer_version" ]; then
  mkdir -p "$modules"
  # The browser is Debian's: puppeteer-core downloads none.
  npm install --prefix "$modules" --no-audit --no-fund --loglevel=error \
    "puppeteer-core@$puppeteer_version" >/dev/null
fi
SKYRAMP_PUPPETEER=$modules SKYRAMP_NATIVE=build/skyramp \
  node --test --test-reporter=spec web/test/browser-suite.mjs
echo "web: page built in $((built - started)) s, browser suite in $((SECONDS - built)) s"
