// A level's turnaround on the headless path: from the press of "Next Level" on the level-complete
// screen of an autoplayed run of Main to the end of the new run's first frame (the press's frame,
// the unload of the old run, the load of Main, the first frame), against loading the same scene
// file once into a bare engine. Also reports the longest frame of the transition.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/RatioReport.h"
#include "engine/assets/JsonAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "framework/MenuManagerBase.h"
#include "gameplay/AutoPlayer.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 540, kHeight = 960;
constexpr int kMaxTransitionFrames = 600;

std::unique_ptr<sky::Engine> BareEngine() {
  auto engine = std::make_unique<sky::Engine>();
  sky::Random::Seed(1);
  sky::InstallJsonAssets(*engine);
  engine->System<sky::Input>().SetScreen(kWidth, kHeight, 160);
  engine->System<sky::RenderSystem>().SetRenderer(
      std::make_unique<sky::NullRenderer>(kWidth, kHeight));
  return engine;
}

// Static game state (objects kept across loads) is cleared by the quit, as at a program's end.
void Close(std::unique_ptr<sky::Engine>& engine) {
  engine->Quit();
  engine.reset();
}

// The centre of an element on the screen, in the pixels pointer input takes.
sky::Vec2 ScreenCentre(const sky::SceneObject& object) {
  const auto* rect = object.GetComponent<sky::RectTransform>();
  const sky::Canvas* canvas = rect ? rect->OwningCanvas() : nullptr;
  if (!canvas) std::abort();
  const sky::Rect r = rect->CanvasRect();
  return (canvas->CanvasToScreen(r.min) + canvas->CanvasToScreen(r.Max())) * 0.5f;
}

double g_longestFrame = 0;  // seconds, over every transition measured

void BM_NextLevelToFirstFrame(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    // An autoplayed run of level 1 up to its level-complete screen, open for a second.
    auto engine = BareEngine();
    if (!engine->LoadSceneNow("Main")) std::abort();
    engine->AddSystem(std::make_unique<AutoPlayer>(*engine));
    while (!engine->QuitRequested()) engine->RunFrame(kFrame);
    const auto* menus = engine->FindFirst<MenuManagerBase>(true);
    sky::SceneObject* next = engine->FindObject("NextLevelButton");
    if (!menus || !menus->IsScreenOpened("Screen_LevelComplete") || !next) {
      state.SkipWithError("the run did not end on the level-complete screen");
      return;
    }
    const sky::Vec2 at = ScreenCentre(*next);
    const std::uint64_t loads = engine->SceneLoadCount();

    const auto start = Clock::now();
    auto& input = engine->System<sky::Input>();
    input.FeedTouch(0, sky::PointerSample::Kind::Down, at);
    input.FeedTouch(0, sky::PointerSample::Kind::Up, at);
    bool loaded = false;
    for (int frame = 0; frame < kMaxTransitionFrames; ++frame) {
      const auto before = Clock::now();
      const bool newRun = engine->SceneLoadCount() > loads;
      engine->RunFrame(kFrame);
      g_longestFrame =
          std::max(g_longestFrame, std::chrono::duration<double>(Clock::now() - before).count());
      if (newRun) {
        loaded = true;
        break;
      }
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (!loaded) {
      state.SkipWithError("the press of Next Level loaded no new run");
      return;
    }
    Close(engine);
  }
}
BENCHMARK(BM_NextLevelToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_BareSceneLoad(benchmark::State& state) {
  for (auto _ : state) {
    auto engine = BareEngine();
    const auto start = std::chrono::steady_clock::now();
    const bool loaded = engine->LoadSceneNow("Main");
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!loaded) {
      state.SkipWithError("Main did not load");
      return;
    }
    Close(engine);
  }
}
BENCHMARK(BM_BareSceneLoad)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  sky::Log::SetConsoleEnabled(false);
  const int code = bench::RunWithRatios(argc, argv,
                                        {{"next_run_load", "BM_NextLevelToFirstFrame/manual_time",
                                          "BM_BareSceneLoad/manual_time", 1.5}});
  std::printf("INFO next_run_longest_frame_ms %.1f (at most 50)\n", g_longestFrame * 1e3);
  return code;
}
