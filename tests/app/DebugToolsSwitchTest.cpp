/*
 * Checks that the debug panel and the frame-rate counter appear only after SwitchOnDebugTools in a
 * development build, and that the counter hides no control. Each test loads the real main scene
 * into an engine of its own. The switch works through settings shared by the whole process, so it
 * is thrown after the assets are installed and before the scene is loaded, and the fixture clears
 * that shared state around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/DebugToolsSwitch.h"
#include "engine/assets/JsonAssets.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Templates.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/RectTransform.h"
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
    // The build kind is a process-wide flag which the tests change, so it is kept here and put
    // back in TearDown.
    wasDevelopmentBuild_ = sky::Engine::IsDevelopmentBuild();
  }
  void TearDown() override {
    Fresh();
    sky::Engine::SetDevelopmentBuild(wasDevelopmentBuild_);
  }
  // Clears what outlives an engine: the current store, game events, loaded resources and their
  // provider, the game config and cached templates. Without this, a config with the tools switched
  // on would carry over into the next engine.
  static void Fresh() {
    sky::SettingsStore::ResetCurrent();
    GameManagerBase::ResetEvents();
    sky::ResourceStore::Get().Clear();
    sky::ResourceStore::Get().SetProvider(nullptr);
    GameConfig::ResetInstance();
    sky::Templates::ClearCache();
  }

 private:
  bool wasDevelopmentBuild_ = true;
};

TEST_F(DebugToolsSwitchTest, TheShippedGameKeepsTheToolsOffTheSwitchTurnsThemOnForOneRun) {
  // A development build, whichever way the suite itself was built.
  sky::Engine::SetDevelopmentBuild(true);
  {
    // The block ends this engine before Fresh clears the shared state and a second one is built.
    sky::Engine engine;
    sky::InstallJsonAssets(engine);
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    EXPECT_EQ(engine.FindFirst<GameLoopDebugButtonManager>(true), nullptr);
    EXPECT_EQ(engine.FindFirst<FPSManager>(true), nullptr);
  }
  Fresh();
  sky::Engine engine;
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

// The frame-rate counter is drawn over every screen: on the welcome screen and in play, upright
// and on its side, it covers none of the controls shown (the debug panel's own among them).
TEST_F(DebugToolsSwitchTest, TheFrameRateCounterCoversNoControl) {
  sky::Engine::SetDevelopmentBuild(true);
  const std::pair<int, int> screens[] = {{540, 960},   {960, 540},   {1080, 2340},
                                         {2340, 1080}, {1536, 2048}, {2048, 1536}};
  for (auto [width, height] : screens) {
    for (const bool inPlay : {false, true}) {
      SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) +
                   (inPlay ? " in play" : " welcome"));
      Fresh();
      sky::Engine engine;
      sky::InstallJsonAssets(engine);
      ASSERT_TRUE(skyramp::SwitchOnDebugTools());
      // The screen size is set before the scene loads, so the layout is built for it from the
      // start.
      engine.System<sky::Input>().SetScreen(width, height, 400);
      ASSERT_TRUE(engine.LoadSceneNow("Main"));
      // Forty frames are about 0.67 s of game time and let the welcome screen settle; the 60 after
      // the click give play a full second.
      engine.RunFrames(40, 1 / 60.0f);
      if (inPlay) {
        engine.FindObject("Tap To Start")->GetComponent<sky::Button>()->Click();
        engine.RunFrames(60, 1 / 60.0f);
      }
      const std::vector<sky::OverlayLabelItem> pass = sky::Overlay::CollectPass(engine);
      const sky::OverlayLabelItem* counter = nullptr;
      // The counter is recognised by how its text begins, since the number after it changes.
      for (const sky::OverlayLabelItem& item : pass)
        if (item.text.rfind("FPS :", 0) == 0) counter = &item;
      ASSERT_TRUE(counter);
      // The overlay measures from the top-left corner, the controls from the bottom-left.
      const float x0 = counter->rect.x, x1 = x0 + counter->rect.width;
      // Turns the counter's top edge into a height above the bottom. On a screen 960 high, a label
      // at y 10 and 20 tall spans 930 to 950.
      const float y1 = static_cast<float>(height) - counter->rect.y, y0 = y1 - counter->rect.height;
      EXPECT_GE(x0, 0);
      EXPECT_LE(x1, width);
      std::vector<const sky::RectTransform*> controls;
      for (const sky::Button* button : engine.FindAll<sky::Button>())
        controls.push_back(button->Object().GetComponent<sky::RectTransform>());
      for (const sky::Joystick* stick : engine.FindAll<sky::Joystick>())
        controls.push_back(stick->Object().GetComponent<sky::RectTransform>());
      int checked = 0;
      for (const sky::RectTransform* control : controls) {
        // Hidden controls cannot be covered, and an object without a RectTransform has left a null
        // in the list.
        if (!control || !control->Object().IsActiveInHierarchy()) continue;
        const sky::Rect r = control->ScreenRect();
        if (r.size.x >= width && r.size.y >= height) continue;  // a full-screen input surface
        ++checked;
        // Two rectangles are apart when one lies wholly to the left, right, above or below the
        // other; edges that just touch count as apart.
        const bool apart = x1 <= r.min.x || r.Max().x <= x0 || y1 <= r.min.y || r.Max().y <= y0;
        EXPECT_TRUE(apart) << "the counter covers " << control->Object().Name();
      }
      // Guards against an empty pass: if the controls were not found or all were skipped, no
      // overlap would ever be tested.
      EXPECT_GE(checked, 4);
    }
  }
}

// In a release build the switch reports false, logs why and leaves the config untouched, so the
// scene loads without the panel or the counter.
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
