/*
 * Checks that the debug button panel and the FPS manager stay out of the Main scene unless the
 * debug tools are switched on, and that a release build refuses the switch. The fixture's Fresh
 * resets the process-wide settings, events, resources, config and template cache around each test,
 * and between the two engine runs inside the first one. The switch is thrown after the JSON assets
 * are installed and before the scene loads.
 */
#include <gtest/gtest.h>

#include "app/DebugToolsSwitch.h"
#include "engine/assets/JsonAssets.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Templates.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "framework/FPSManager.h"
#include "framework/GameConfig.h"
#include "framework/GameLoopDebugButton.h"
#include "framework/GameLoopDebugButtonManager.h"
#include "framework/GameManagerBase.h"

namespace {

class DebugToolsSwitchTest : public testing::Test {
 protected:
  void SetUp() override {
    Fresh();
    wasDevelopmentBuild_ = sky::Engine::IsDevelopmentBuild();
  }
  void TearDown() override {
    Fresh();
    sky::Engine::SetDevelopmentBuild(wasDevelopmentBuild_);
  }
  static void Fresh() {
    sky::SettingsStore::ResetCurrent();
    GameManagerBase::ResetEvents();
    sky::ResourceStore::Get().Clear();
    sky::ResourceStore::Get().SetProvider(nullptr);
    GameConfig::ResetInstance();
    sky::Templates::ClearCache();
  }

 private:
  // The build flag belongs to the engine class rather than to one engine, so the value found in
  // SetUp is put back for the tests that follow.
  bool wasDevelopmentBuild_ = true;
};

TEST_F(DebugToolsSwitchTest, TheShippedGameKeepsTheToolsOffTheSwitchTurnsThemOnForOneRun) {
  // A development build, whichever way the suite itself was built.
  sky::Engine::SetDevelopmentBuild(true);
  {
    // The inner scope destroys this engine before Fresh runs, so the two runs never overlap.
    sky::Engine engine;
    sky::InstallJsonAssets(engine);
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    EXPECT_EQ(engine.FindFirst<GameLoopDebugButtonManager>(true), nullptr);
    EXPECT_EQ(engine.FindFirst<FPSManager>(true), nullptr);
  }
  Fresh();
  sky::Engine engine;
  // Capturing starts before the assets are installed, so an error from the switch or from the
  // scene load fails the check below.
  sky::LogCapture log;
  sky::InstallJsonAssets(engine);
  ASSERT_TRUE(skyramp::SwitchOnDebugTools());
  ASSERT_TRUE(engine.LoadSceneNow("Main"));
  EXPECT_TRUE(log.Texts(sky::LogLevel::Error).empty());
  auto* panel = engine.FindFirst<GameLoopDebugButtonManager>(true);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(engine.FindAll<GameLoopDebugButton>(true).size(), 7u);
  ASSERT_NE(engine.FindFirst<FPSManager>(true), nullptr);
  engine.RunFrame(1 / 60.0f);
  EXPECT_TRUE(panel->SwitchButtonsState->Object().IsActiveInHierarchy());
}

TEST_F(DebugToolsSwitchTest, AReleaseBuildIgnoresTheSwitch) {
  sky::Engine::SetDevelopmentBuild(false);
  sky::Engine engine;
  sky::LogCapture log;
  sky::InstallJsonAssets(engine);
  EXPECT_FALSE(skyramp::SwitchOnDebugTools());
  EXPECT_TRUE(log.Contains("--debug-tools is ignored in a release build"));
  EXPECT_FALSE(GameConfig::Instance()->Debug.m_ShowGameLoopButtons);
  ASSERT_TRUE(engine.LoadSceneNow("Main"));
  EXPECT_EQ(engine.FindFirst<GameLoopDebugButtonManager>(true), nullptr);
  EXPECT_EQ(engine.FindFirst<FPSManager>(true), nullptr);
}

}  // namespace
