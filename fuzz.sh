#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, address + undefined sanitizers) and runs each in turn for
# SECONDS (default 60) on a copy of its seed corpus. Prints executions and findings per target;
# a finding is saved as build-fuzz/findings/<target>/crash-*|timeout-*|leak-*: copy it into
# tests/fuzz/corpus/<target>/ once fixed, so the test build replays it from then on.
#   ./fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")"
seconds=${1:-60}
shift || true
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
jobs=${FUZZ_BUILD_JOBS:-4}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKYRAMP_FUZZ=ON \
  -DSKYRAMP_TESTS=OFF -DSKYRAMP_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in tests/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

failed=0
for target in "${targets[@]}"; do
  work=build-fuzz/work/$target/corpus findings=build-fuzz/findings/$target
  rm -rf "$work" && mkdir -p "$work" "$findings"
  cp tests/fuzz/corpus/"$target"/* "$work"/
  log=build-fuzz/$target.log
  stamp=build-fuzz/work/$target/start
  touch "$stamp"
  status=0
  leaks=1
  # libsndfile 1.2.0 leaks its Vorbis decoder state on some malformed Ogg files.
  [ "$target" = audio_clip ] && leaks=0
  ASAN_OPTIONS=detect_leaks=$leaks UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    build-fuzz/"${target}"_fuzz -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -max_len=65536 -detect_leaks=$leaks -artifact_prefix="$findings/" -print_final_stats=1 \
    "$work" >"$log" 2>&1 || status=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  # Only this run's findings: earlier ones stay until copied into the corpus.
  found=$(find "$findings" -type f -newer "$stamp" | wc -l)
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    failed=1
    echo "$target: ${runs:-0} executions, FINDING (exit $status, see $log and $findings/)"
  else
    echo "$target: ${runs:-0} executions, no findings"
  fi
done
exit $failed
