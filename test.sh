#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: a normal build, then the
# address + undefined sanitizer build; then the web build and its browser suite
# (scripts/web-test.sh; SKYRAMP_WEB_TESTS=0 leaves them out).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/bootstrap.sh
jobs=$(nproc)
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs")
}

# Benchmarks are built by ./bench.sh (Release); line tables (-g1) are all a failing test needs.
echo "== normal build"
run_suite build -DSKYRAMP_BENCH=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
echo "== sanitizer build"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite build-sanitize -DSKYRAMP_SANITIZE=ON -DSKYRAMP_BENCH=OFF \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
if [ "${SKYRAMP_WEB_TESTS:-1}" = 0 ]; then
  echo "== web build and browser suite: left out (SKYRAMP_WEB_TESTS=0)"
else
  echo "== web build and browser suite"
  ./scripts/web-test.sh
fi
