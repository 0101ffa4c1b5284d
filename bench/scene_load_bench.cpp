// Loading a generated 5,000-object scene file (parse, checks, objects, components, fields,
// references, creation moments) against parsing the same text with nlohmann-json alone.
#include <memory>
#include <string>

#include "bench/RatioReport.h"
#include "engine/assets/Fields.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

// Generates one scene in memory, turns it into JSON text and times two benchmarks over that same
// string: a full load into a fresh engine, and a bare sky::Json parse. The text is built on first
// use and then kept, so both sides read identical input. main passes the two benchmark names to
// bench::RunWithRatios as a pair, with 2.0 as the figure for their ratio.
constexpr int kRoots = 50;
constexpr int kChildrenPerRoot = 99;  // 50 * (1 + 99) = 5,000 objects

struct BenchMover : sky::Component {
  float m_Speed = 1;
  int m_Lane = 0;
  bool m_Loop = true;
  std::string m_Label;
  sky::Vec3 m_Axis{0, 1, 0};
  sky::Ref<sky::SceneObject> m_Leader;
  int created = 0;
  void OnCreate() override { ++created; }
};
SKY_REGISTER_COMPONENT(BenchMover);
SKY_FIELDS(BenchMover, field("m_Speed", &BenchMover::m_Speed), field("m_Lane", &BenchMover::m_Lane),
           field("m_Loop", &BenchMover::m_Loop), field("m_Label", &BenchMover::m_Label),
           field("m_Axis", &BenchMover::m_Axis), field("m_Leader", &BenchMover::m_Leader));

const std::string& SceneText() {
  // The lambda runs once, on the first call. Both benchmarks call SceneText before their timing
  // loop, so generation is never measured, and the engine used for it is gone once the text
  // exists.
  static const std::string text = [] {
    sky::Engine engine;
    for (int r = 0; r < kRoots; ++r) {
      auto& root = engine.CreateObject("Root" + std::to_string(r));
      root.SetLocalPosition({float(r), 0, 0});
      for (int c = 0; c < kChildrenPerRoot; ++c) {
        auto& child = engine.CreateObject("Piece" + std::to_string(c), &root);
        child.SetLocalPosition({0.5f * c, 0.25f, -1.5f});
        child.SetLocalEulerAngles({0, 3.0f * c, 0});
        auto* mover = child.AddComponent<BenchMover>();
        // Values vary with c: child 98 gets speed 9.8 and lane 98 % 4 = 2. m_Loop and m_Axis keep
        // their defaults.
        mover->m_Speed = 0.1f * c;
        mover->m_Lane = c % 4;
        mover->m_Label = "piece";
        mover->m_Leader = &root;
      }
    }
    return sky::SceneFile::ToText(sky::SceneFile::WriteScene(engine));
  }();
  return text;
}

void BM_SceneLoad(benchmark::State& state) {
  const std::string& text = SceneText();
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<sky::Engine>();
    state.ResumeTiming();
    sky::Json document;
    // Build runs only if the parse succeeded, since && stops at the first failure.
    bool ok = sky::SceneFile::ParseJson(text, "bench.json", document) &&
              sky::SceneFile::Build(*engine, document, "bench.json");
    benchmark::DoNotOptimize(ok);
    state.PauseTiming();
    if (!ok || engine->ObjectCount() != kRoots * (1 + kChildrenPerRoot))
      state.SkipWithError("scene did not load");
    // Destroyed here, while the clock is paused; left to the end of the pass, the teardown would
    // be timed.
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

void BM_JsonParseOnly(benchmark::State& state) {
  const std::string& text = SceneText();
  for (auto _ : state) {
    // The document is freed at the end of each pass with the clock running, as in BM_SceneLoad, so
    // both sides pay for it.
    sky::Json document = sky::Json::parse(text);
    benchmark::DoNotOptimize(document);
  }
}
BENCHMARK(BM_JsonParseOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  sky::Log::SetConsoleEnabled(false);
  return bench::RunWithRatios(argc, argv,
                              {{"scene_load", "BM_SceneLoad", "BM_JsonParseOnly", 2.0}});
}
