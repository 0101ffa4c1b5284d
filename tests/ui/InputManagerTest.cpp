// Drag vectors from a held touch, in device units, and the HUD surface that feeds them.
#include <gtest/gtest.h>

#include "engine/assets/ResourceStore.h"
#include "framework/GameConfig.h"
#include "tests/engine/ui/UiTestScene.h"
#include "ui/HUDManager.h"
#include "ui/InputManager.h"

namespace {

using sky::Vec2;

struct InputManagerTest : ::testing::Test {
  uitest::UiScene ui;
  InputManager* input = nullptr;
  GameConfig* config = nullptr;

  void SetUp() override {
    // The store and the GameConfig instance outlive a single test, so both are reset before this
    // test's own config is added and again in TearDown.
    sky::ResourceStore::Get().Clear();
    sky::ResourceStore::Get().SetProvider(nullptr);
    GameConfig::ResetInstance();
    config = static_cast<GameConfig*>(
        &sky::ResourceStore::Get().Add("GameConfig", std::make_unique<GameConfig>()));
    // A test that wants another screen sets it before its first frame, because the ratio is
    // computed once and then kept.
    ui.input().SetScreen(1080, 2340, 400);
    input = ui.engine.CreateObject("Input").AddComponent<InputManager>();
  }
  void TearDown() override {
    sky::ResourceStore::Get().Clear();
    GameConfig::ResetInstance();
  }
  // The pointer is moved first, because InputDown takes the current pointer position as the start
  // of the drag.
  void Down(Vec2 p) {
    ui.MouseMove(p);
    input->InputDown();
  }
};

void ExpectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f);
  EXPECT_NEAR(actual.y, expected.y, 0.01f);
}

TEST_F(InputManagerTest, AStillTouchDragsNothing) {
  Down({300, 300});
  for (int i = 0; i < 3; ++i) {
    ui.engine.RunFrame(0.016f);
    EXPECT_TRUE(input->IsInputDown());
    EXPECT_EQ(input->Drag(), Vec2(0));
    EXPECT_EQ(input->DeltaDrag(), Vec2(0));
  }
}

TEST_F(InputManagerTest, DragIsInDeviceUnitsOfTheDensity) {
  Down({300, 300});
  ui.MouseMove({350, 350});
  ui.MouseMove({400, 400});
  ExpectNear(input->GetScreenRatio(), {0.4f, 0.4f * 2340 / 1080});
  // The finger moved 100 pixels on both axes: 100 * 0.4 = 40 across and 100 * 0.8667 = 86.667 up.
  // The delta covers the last 50 pixels alone, which gives half of each.
  ExpectNear(input->Drag(), {40, 86.667f});
  ExpectNear(input->DeltaDrag(), {20, 43.333f});
  ExpectNear(input->DeltaDrag(), {20, 43.333f});  // per tick, not per query
  ui.engine.RunFrame(0.016f);
  EXPECT_EQ(input->DeltaDrag(), Vec2(0));
  // The sensitivity is applied when Drag is asked, with no new tick: 40 * 2 = 80 and 86.667 * 0.5
  // = 43.333.
  config->Input.DragSensitivity = {2, 0.5f};
  ExpectNear(input->Drag(), {80, 43.333f});
}

TEST_F(InputManagerTest, TheRatioIsComputedOnceWithANominalDensityWhenNoneIsReported) {
  ui.input().SetScreen(1080, 1920, 0);
  ui.engine.RunFrame(0.016f);
  ExpectNear(input->GetScreenRatio(), {0.35f, 0.35f});
  // A density reported later must not change the ratio in the middle of a session.
  ui.input().SetScreen(1080, 1920, 500);
  ui.engine.RunFrame(0.016f);
  ExpectNear(input->GetScreenRatio(), {0.35f, 0.35f});
}

TEST_F(InputManagerTest, ASecondDownRestartsTheDragAndUpEndsIt) {
  Down({300, 300});
  ui.MouseMove({400, 300});
  Down({500, 500});
  EXPECT_EQ(input->Drag(), Vec2(0));
  ui.MouseMove({510, 500});
  // Ten pixels from the second press give 10 * 0.4 = 4. Measured from the first press at 300 it
  // would be 210 * 0.4 = 84.
  ExpectNear(input->Drag(), {4, 0});
  input->InputUp();
  EXPECT_FALSE(input->IsInputDown());
  EXPECT_EQ(input->Drag(), Vec2(0));
  ui.MouseMove({600, 500});
  EXPECT_EQ(input->Drag(), Vec2(0));
}

TEST_F(InputManagerTest, TheHudSurfaceStartsTheDragAndALiftedFingerEndsIt) {
  ui.input().SetScreen(1080, 1920, 400);
  sky::SceneObject& hudObject = ui.Element("HUD", {540, 960}, {1080, 1920});
  ui.ImageElement("Input", {540, 960}, {1080, 1920}, &hudObject).AddComponent<ExtendedButton>();
  // The HUD stays inactive until SetRefs has bound the child named "Input", so it is enabled with
  // its button reference in place.
  hudObject.SetActive(false);
  HUDManager* hud = hudObject.AddComponent<HUDManager>();
  hud->SetRefs();
  ASSERT_TRUE(hud->m_InputButton);
  hudObject.SetActive(true);

  // The press goes through the pointer and the button here, not through a direct InputDown call.
  ui.MouseDown({300, 300});
  EXPECT_TRUE(input->IsInputDown());
  ui.MouseMove({400, 300});
  ExpectNear(input->Drag(), {40, 0});
  ui.MouseUp({400, 300});
  EXPECT_FALSE(input->IsInputDown());
  EXPECT_EQ(input->Drag(), Vec2(0));
}

}  // namespace
