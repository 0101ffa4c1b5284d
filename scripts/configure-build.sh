#!/usr/bin/env bash
# Configures build/, the one normal build that ./run.sh and ./test.sh share, so that running one
# after the other compiles nothing twice: optimised, with line tables (all a failing test needs);
# the benchmarks are ./bench.sh's, in build-bench/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKYRAMP_BENCH=OFF \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" >/dev/null
