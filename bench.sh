#!/usr/bin/env bash
# Builds and runs every benchmark; ends with one `RATIO <name> <measured> <target>` line each.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/bootstrap.sh
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DSKYRAMP_TESTS=OFF >/dev/null
cmake --build build-bench -j "$(nproc)"
ratios=$(mktemp)
infos=$(mktemp)
status=0
for exe in build-bench/*_bench; do
  echo "== $(basename "$exe")"
  out=$(mktemp)
  "$exe" --benchmark_min_time=0.2 --benchmark_color=false | tee "$out" || status=1
  grep -E '^RATIO ' "$out" >>"$ratios" || true
  grep -E '^INFO ' "$out" >>"$infos" || true
  rm -f "$out"
done
# The web budgets: the page (./web.sh) in headless Chromium beside its baselines.
if command -v emcc >/dev/null && command -v chromium >/dev/null && command -v node >/dev/null; then
  echo "== web_bench"
  ./web.sh >/dev/null
  modules=$(./scripts/web-puppeteer.sh)
  out=$(mktemp)
  SKYRAMP_PUPPETEER=$modules SKYRAMP_NATIVE=build-bench/skyramp node web/test/web-bench.mjs |
    tee "$out" || status=1
  grep -E '^RATIO ' "$out" >>"$ratios" || true
  grep -E '^INFO ' "$out" >>"$infos" || true
  rm -f "$out"
else
  echo "== web_bench: skipped (no emscripten, chromium or node here)"
fi
echo
# Informational figures first, so the output ends with the RATIO lines alone.
cat "$infos" "$ratios"
rm -f "$infos" "$ratios"
exit $status
