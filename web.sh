#!/usr/bin/env bash
# Builds the game for the web into build-web/ (skyramp.html, .js, .wasm, .data): installs what is
# missing, builds the library sysroot once into a cache outside the clone
# (scripts/web-sysroot.sh), then the game with emscripten.
#   ./web.sh            build
#   ./web.sh --serve    build, then serve build-web/ on 127.0.0.1 and print the address
#   SKYRAMP_WEB_JOBS    parallel jobs (default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")"
serve=0
for arg in "$@"; do
  case $arg in
    --serve) serve=1 ;;
    *) echo "web.sh: unknown option '$arg' (--serve)" >&2; exit 2 ;;
  esac
done
./scripts/bootstrap.sh
jobs=${SKYRAMP_WEB_JOBS:-$(nproc)}
sysroot=$(SKYRAMP_WEB_JOBS=$jobs ./scripts/web-sysroot.sh | tail -1)
# emcc's JS optimiser needs Debian's acorn from its shared node modules.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
  -DSKYRAMP_WEB_SYSROOT="$sysroot" -DSKYRAMP_TESTS=OFF -DSKYRAMP_BENCH=OFF >/dev/null
cmake --build build-web -j "$jobs"
echo "web.sh: built build-web/skyramp.html"
if [ $serve -eq 1 ]; then
  exec node web/serve.mjs build-web
fi
