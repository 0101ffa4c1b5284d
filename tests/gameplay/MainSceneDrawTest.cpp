// What drawing the Main scene costs: its 3D scene fits a phone's budget of draw calls, shadow
// pass included, with the parachute open.
#include <gtest/gtest.h>

#include "engine/assets/JsonAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "gameplay/PlayerController.h"
#include "tests/engine/render/OffscreenRenderer.h"

namespace {

TEST(MainSceneDrawTest, SceneTakesAtMostFortyDrawCallsWithItsShadows) {
  SKY_OFFSCREEN_RENDERER_OR_SKIP(renderer, 270, 480);
  sky::Log::SetConsoleEnabled(false);
  sky::Engine engine;
  sky::InstallJsonAssets(engine);
  auto& render = engine.System<sky::RenderSystem>();
  render.SetRenderer(std::move(renderer));
  ASSERT_TRUE(engine.LoadSceneNow("Main"));
  PlayerController* car = engine.FindFirst<PlayerController>(true);
  ASSERT_TRUE(car && car->ParachuteObj);
  car->ParachuteObj->SetActive(true);
  engine.RunFrames(2, 1.0f / 60);

  const sky::RenderStats& stats = render.GetRenderer().Stats();
  EXPECT_LE(stats.drawCalls, 40);
  EXPECT_GT(stats.shadowDrawCalls, 0);
  EXPECT_GT(stats.uiDrawCalls, 0);
  EXPECT_GT(stats.triangles, 1000);
}

}  // namespace
