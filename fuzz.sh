#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, address + undefined sanitizers) and runs each in turn for
# SECONDS (default 60) on a copy of its seed corpus. Prints per target the executions, their
# rate, the coverage and the findings, and exits 1 when any target has one (or cannot run).
# A finding is saved as build-fuzz/findings/<target>/crash-*|timeout-*|leak-*|oom-*|slow-unit-*:
# once fixed, copy it into tests/fuzz/corpus/<target>/ under a name that says what it holds, so
# the test build replays it from then on.
#   ./fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")"
seconds=${1:-60}
shift || true
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
jobs=${FUZZ_BUILD_JOBS:-4}

mkdir -p build-fuzz
if ! { CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSKYRAMP_FUZZ=ON -DSKYRAMP_TESTS=OFF -DSKYRAMP_BENCH=OFF &&
  cmake --build build-fuzz -j "$jobs"; } >build-fuzz/build.log 2>&1; then
  grep -E 'error|Error' build-fuzz/build.log | head -20 >&2 || tail -20 build-fuzz/build.log >&2
  echo "fuzz.sh: the fuzz build failed (build-fuzz/build.log)" >&2
  exit 1
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in tests/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

# The targets' scratch files (stores, clips, dumps) go to a RAM disk where there is one: syncing
# the settings store to a real disk halves that target's rate.
scratch_parent=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_parent=/dev/shm
TMPDIR=$(mktemp -d "$scratch_parent/skyramp-fuzz.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

# The coverage once the seeds had run and at the end ("-" when the seeds did not all run).
coverage() {
  local seeds last
  seeds=$(grep -m1 -o 'INITED cov: [0-9]*' "$1" | grep -o '[0-9]*$' || true)
  last=$(grep -o 'cov: [0-9]*' "$1" | tail -1 | grep -o '[0-9]*$' || true)
  if [ -n "$seeds" ]; then echo "$seeds -> $last"; else echo "-"; fi
}

final_stat() {
  grep -o "stat::$2: *[0-9]*" "$1" | grep -o '[0-9]*$' || echo 0
}

failed=()
for target in "${targets[@]}"; do
  exe=build-fuzz/${target}_fuzz
  if [ ! -x "$exe" ] || [ ! -d "tests/fuzz/corpus/$target" ]; then
    printf '%-15s no such target (build-fuzz/%s_fuzz and tests/fuzz/corpus/%s/)\n' \
      "$target" "$target" "$target"
    failed+=("$target")
    continue
  fi
  work=build-fuzz/work/$target/corpus findings=build-fuzz/findings/$target
  rm -rf "$work" && mkdir -p "$work" "$findings"
  cp tests/fuzz/corpus/"$target"/* "$work"/
  log=build-fuzz/$target.log
  stamp=build-fuzz/work/$target/start
  touch "$stamp"
  options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=65536
    -artifact_prefix="$findings/" -print_final_stats=1)
  [ -f "tests/fuzz/dict/$target.dict" ] && options+=(-dict="tests/fuzz/dict/$target.dict")
  status=0
  LSAN_OPTIONS=suppressions=$PWD/tests/fuzz/lsan.supp \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$exe" "${options[@]}" "$work" >"$log" 2>&1 || status=$?
  line=$(printf '%-15s %9s runs %6s/s  cov %s' "$target" "$(final_stat "$log" number_of_executed_units)" \
    "$(final_stat "$log" average_exec_per_sec)" "$(coverage "$log")")
  # Only this run's findings: earlier ones stay until copied into the corpus.
  found=$(find "$findings" -type f -newer "$stamp" -printf '%f ')
  # libFuzzer fuzzes on without leak checks after a leak in the seeds, and writes no file.
  if grep -q 'a leak has been found in the initial corpus' "$log"; then
    found+="leak-in-seed-corpus "
  fi
  if [ "$status" -ne 0 ] || [ -n "$found" ]; then
    failed+=("$target")
    echo "$line  FINDING: ${found:-exit $status, no file}"
    summary=$(grep -m1 -E '^SUMMARY|^==[0-9]+==ERROR|fuzz check failed' "$log" || true)
    [ -n "$summary" ] && echo "                ${summary}"
    echo "                log $log, files in $findings/"
  else
    echo "$line  clean"
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz.sh: not clean: ${failed[*]}"
  exit 1
fi
echo "fuzz.sh: ${#targets[@]} targets ran ${seconds} s each, no findings"
