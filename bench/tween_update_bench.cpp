// Cost per running tween: 100,000 looping float tweens advanced by the engine's frame step,
// against the same eased interpolation of the same values written as a plain loop.
#include <vector>

#include "bench/RatioReport.h"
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
BENCHMARK(BM_TweenSystem);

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
BENCHMARK(BM_PlainLoop);

}  // namespace

int main(int argc, char** argv) {
  sky::Log::SetConsoleEnabled(false);
  return bench::RunWithRatios(argc, argv,
                              {{"tween_update", "BM_TweenSystem", "BM_PlainLoop", 1.5}});
}
