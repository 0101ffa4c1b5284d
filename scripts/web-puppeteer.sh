#!/usr/bin/env bash
# Installs puppeteer-core from npm into the web cache once (it drives Debian's Chromium and
# downloads no browser) and prints the folder to give the browser scripts as SKYRAMP_PUPPETEER.
set -euo pipefail
version=24.43.1
modules=${SKYRAMP_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/skyramp-web}/node
installed=$(node -p "try { require('$modules/node_modules/puppeteer-core/package.json').version } catch { '' }")
if [ "$installed" != "$version" ]; then
  mkdir -p "$modules"
  npm install --prefix "$modules" --no-audit --no-fund --loglevel=error \
    "puppeteer-core@$version" >/dev/null
fi
echo "$modules"
