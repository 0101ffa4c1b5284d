// How loading and unloading a scene file grows with its size: 10,000, 100,000 and 200,000
// objects, half of them roots side by side and half one parent chain, each with a component.
// Linear growth gives 200k time / (20 x 10k time) = 1.
#include <map>
#include <memory>
#include <string>

#include "bench/RatioReport.h"
#include "engine/assets/Fields.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

struct ScaleProbe : sky::Component {
  int m_Index = 0;
  sky::Ref<sky::SceneObject> m_Next;
  int created = 0;
  void OnCreate() override { ++created; }
};
SKY_REGISTER_COMPONENT(ScaleProbe);
SKY_FIELDS(ScaleProbe, field("m_Index", &ScaleProbe::m_Index),
           field("m_Next", &ScaleProbe::m_Next));

const std::string& SceneText(int objects) {
  static std::map<int, std::string> texts;
  std::string& text = texts[objects];
  if (text.empty()) {
    sky::Engine engine;
    sky::SceneObject* link = nullptr;
    for (int i = 0; i < objects; ++i) {
      const bool flat = i % 2 == 0;
      auto& o = engine.CreateObject(flat ? "Piece" : "Link", flat ? nullptr : link);
      if (!flat) link = &o;
      o.SetLocalPosition({0.5f * float(i % 7), 0.25f, -1.5f});
      auto* probe = o.AddComponent<ScaleProbe>();
      probe->m_Index = i;
      probe->m_Next = link;
    }
    text = sky::SceneFile::ToText(sky::SceneFile::WriteScene(engine));
  }
  return text;
}

// Parse, build, creation moments, then the engine's teardown.
void BM_LoadAndUnload(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const std::string& text = SceneText(objects);
  for (auto _ : state) {
    auto engine = std::make_unique<sky::Engine>();
    sky::Json document;
    const bool ok = !sky::SceneFile::ParseJson(text, "scale.json", document) &&
                    !sky::SceneFile::Build(*engine, document, "scale.json");
    if (!ok || engine->ObjectCount() != static_cast<std::size_t>(objects))
      state.SkipWithError("scene did not load");
    engine.reset();
  }
}
BENCHMARK(BM_LoadAndUnload)->Arg(10000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  sky::Log::SetConsoleEnabled(false);
  return bench::RunWithRatios(
      argc, argv,
      {{"scene_scale", "BM_LoadAndUnload/200000", "BM_LoadAndUnload/10000", 1.5, 20},
       {"scene_scale_100k", "BM_LoadAndUnload/100000", "BM_LoadAndUnload/10000", 1.5, 10, true}});
}
