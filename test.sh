#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: a normal build, then the
# address + undefined sanitizer build; then the web build and its browser suite
# (scripts/web-test.sh; SKYRAMP_WEB_TESTS=0 leaves them out).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/bootstrap.sh
jobs=$(nproc)
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
# The software GL driver starts a worker per core in every test process that draws; with as many
# processes at once as cores that is cores² threads, which the leak checker must stop at each exit.
export LP_NUM_THREADS=2

# Builds and tests the configured folder.
run_suite() {
  cmake --build "$1" -j "$jobs"
  (cd "$1" && ctest --output-on-failure -j "$jobs")
}

echo "== normal build"
./scripts/configure-build.sh  # the build/ that ./run.sh uses too
run_suite build
echo "== sanitizer build"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKYRAMP_SANITIZE=ON \
  -DSKYRAMP_BENCH=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" >/dev/null
# The leak checker's scan of dynamic TLS reads a stale slot once the GL driver's modules have come
# and gone, and its tracer crashes at exit after a passing run; the rest of the scan stays on.
ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite build-sanitize
echo "== package"
# Built once in its own folder (Release, the game alone), then only what changed.
./packaging/test_package.sh build-package-test
if [ "${SKYRAMP_WEB_TESTS:-1}" = 0 ]; then
  echo "== web build and browser suite: left out (SKYRAMP_WEB_TESTS=0)"
else
  echo "== web build and browser suite"
  ./scripts/web-test.sh
fi
