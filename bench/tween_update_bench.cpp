// Cost per running tween: 100,000 looping float tweens advanced by the engine's frame step,
// against the same eased interpolation of the same values written as a plain loop.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr int kTweens = 100000;
constexpr float kStep = 1.0f / 60;

float DurationOf(int i) {
  return 1.0f + static_cast<float>(i % 97) / 50.0f;
}

void BM_TweenSystem(benchmark::State& state) {
  sky::Engine engine;
  std::vector<float> values(kTweens, 0.0f);
  auto& tweens = engine.System<sky::TweenSystem>();
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[i];
    sky::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 10.0f, DurationOf(i))
        .SetEase(sky::Ease::OutQuad)
        .SetLoops(-1);
  }
  for (auto _ : state) tweens.OnAfterFrameTicks(kStep, kStep);
  benchmark::DoNotOptimize(values.data());
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenSystem)->Repetitions(5);

// What one would write by hand: each value's own time, duration, ends and ease.
struct Animated {
  float* value;
  float time, duration, from, to;
  sky::Ease ease;
};

void BM_PlainLoop(benchmark::State& state) {
  std::vector<float> values(kTweens, 0.0f);
  std::vector<Animated> items;
  for (int i = 0; i < kTweens; ++i)
    items.push_back({&values[i], 0.0f, DurationOf(i), 0.0f, 10.0f, sky::Ease::OutQuad});
  for (auto _ : state) {
    for (Animated& a : items) {
      a.time += kStep;
      if (a.time >= a.duration) a.time -= a.duration;
      *a.value = a.from + (a.to - a.from) * sky::EaseValue(a.ease, a.time / a.duration);
    }
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(values.data());
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_PlainLoop)->Repetitions(5);

}  // namespace

// The machine is shared: each side's best of its repetitions is compared.
// Plain text, so that the RATIO line starts its line whatever the colour flag says.
class BestOfReporter : public benchmark::ConsoleReporter {
 public:
  BestOfReporter() : ConsoleReporter(OO_None) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      const std::string name = run.run_name.function_name;
      const double time = run.GetAdjustedRealTime();
      auto it = best.find(name);
      if (it == best.end() || time < it->second) best[name] = time;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> best;
};

int main(int argc, char** argv) {
  sky::Log::SetConsoleEnabled(false);
  benchmark::Initialize(&argc, argv);
  BestOfReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto ours = reporter.best.find("BM_TweenSystem");
  const auto base = reporter.best.find("BM_PlainLoop");
  if (ours == reporter.best.end() || base == reporter.best.end() || base->second <= 0) {
    std::printf("RATIO tween_update missing 2.00\n");
    return 1;
  }
  std::printf("RATIO tween_update %.2f 2.00\n", ours->second / base->second);
  return 0;
}
