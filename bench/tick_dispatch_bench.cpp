// Frame-tick cost per component through the engine's dispatch, against a plain loop of
// virtual calls over the same objects.
#include <vector>

#include "bench/RatioReport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

constexpr int kComponents = 10000;

struct Ticker : sky::Component {
  int count = 0;
  void OnTick() override { benchmark::DoNotOptimize(++count); }
};

struct Scene {
  sky::Engine engine;
  std::vector<sky::Component*> components;
  Scene() {
    engine.Time().fixedDelta = 1e9f;  // no physics steps: the frame is the tick dispatch
    for (int i = 0; i < kComponents; ++i) {
      auto& object = engine.CreateObject("o");
      components.push_back(object.AddComponent<Ticker>());
    }
    engine.RunFrame(0.016f);  // first ticks done, lists sorted
  }
};

void BM_EngineTick(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.engine.RunFrame(0.016f);
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_EngineTick);

void BM_PlainVirtualLoop(benchmark::State& state) {
  Scene scene;
  for (auto _ : state)
    for (sky::Component* c : scene.components) c->OnTick();
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PlainVirtualLoop);

}  // namespace

int main(int argc, char** argv) {
  sky::Log::SetConsoleEnabled(false);
  return bench::RunWithRatios(argc, argv,
                              {{"tick_dispatch", "BM_EngineTick", "BM_PlainVirtualLoop", 1.2}});
}
