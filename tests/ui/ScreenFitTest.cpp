// Fitting screen elements to the screen's shape: the safe area of each kind of screen, the panel
// that follows it, and an element's landscape place and shrink, also when the phone turns.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/engine/ui/UiTestScene.h"
#include "ui/MenuObject.h"
#include "ui/SafeArea.h"
#include "ui/SafeAreaPanel.h"
#include "ui/ScreenFit.h"

namespace {

TEST(SafeAreaTest, MarginsEverywhereAndRoomForTheCutOutOnTallPhones) {
  struct Case {
    sky::Vec2 canvas;
    sky::Rect safe;
  };
  const Case cases[] = {
      {{1080, 1920}, {{24, 24}, {1032, 1872}}},  // 9:16, either way round: margins only
      {{1920, 1080}, {{24, 24}, {1872, 1032}}},
      {{978, 2120}, {{24, 24}, {930, 2002}}},   // 9:19.5 upright: the cut-out at the top
      {{2120, 978}, {{94, 24}, {1932, 930}}},   // on its side: at both ends
      {{1000, 2000}, {{24, 24}, {952, 1882}}},  // exactly 2:1 counts as tall
  };
  for (const Case& c : cases) {
    const sky::Rect safe = SafeArea::Of(c.canvas);
    EXPECT_EQ(safe.min, c.safe.min) << c.canvas.x << "x" << c.canvas.y;
    EXPECT_EQ(safe.size, c.safe.size) << c.canvas.x << "x" << c.canvas.y;
  }
}

struct ScreenFitTest : ::testing::Test {
  uitest::UiScene ui;
  sky::SceneObject& panel = ui.Element("Safe", {540, 960}, {0, 0});
  void SetUp() override {
    auto* rect = panel.GetComponent<sky::RectTransform>();
    rect->Stretch();
    panel.AddComponent<SafeAreaPanel>();
  }
  void TearDown() override { sky::Time::SetTimeScale(1); }
  void Turn(int width, int height) {
    ui.input().SetScreen(width, height, 400);
    ui.engine.RunFrames(2, 0.01f);
  }
  sky::Rect Placed(const sky::SceneObject& o) {
    return o.GetComponent<sky::RectTransform>()->CanvasRect();
  }
};

TEST_F(ScreenFitTest, TheSafePanelFollowsTheScreenAsThePhoneTurns) {
  Turn(1080, 2340);
  const sky::Vec2 upright = ui.canvas->Size();
  EXPECT_EQ(Placed(panel).min, SafeArea::Of(upright).min);
  EXPECT_EQ(Placed(panel).size, SafeArea::Of(upright).size);
  Turn(2340, 1080);
  EXPECT_EQ(Placed(panel).min, SafeArea::Of(ui.canvas->Size()).min);
  EXPECT_EQ(Placed(panel).size, SafeArea::Of(ui.canvas->Size()).size);
}

// A card taller than a landscape screen shrinks to fit and moves back inside; turned upright
// again it takes its authored place and size; a show started meanwhile ends at the new place.
TEST_F(ScreenFitTest, AnElementTakesItsLandscapePlaceShrinksToFitAndShowsThere) {
  Turn(1080, 1920);
  sky::SceneObject& card = ui.ImageElement("Card", {540, 960}, {800, 1400}, &panel);
  card.SetActive(false);
  auto* menu = card.AddComponent<MenuObject>();
  menu->m_ShowAnimation.Type = AnimationData::eType::Scale;
  menu->m_ShowAnimation.Time = 0.5f;
  auto* fit = card.AddComponent<ScreenFit>();
  fit->m_HasLandscape = true;
  fit->m_Landscape.position = {200, 0};
  fit->m_Landscape.size = {800, 1400};
  card.SetActive(true);
  ui.engine.RunFrames(60, 0.01f);
  EXPECT_EQ(Placed(card).size, sky::Vec2(800, 1400));
  EXPECT_FLOAT_EQ(Placed(card).Center().x, 540);

  Turn(1920, 1080);
  const sky::Rect safe = SafeArea::Of(ui.canvas->Size());
  menu->StartShowAnimation();
  ui.engine.RunFrames(60, 0.01f);
  const sky::Rect landscape = Placed(card);
  EXPECT_NEAR(landscape.size.y, safe.size.y, 0.5f);  // shrunk to the safe height
  EXPECT_NEAR(landscape.size.x, 800 * safe.size.y / 1400, 0.5f);
  EXPECT_NEAR(landscape.Center().x, 960 + 200, 0.5f);
  EXPECT_NEAR(landscape.Center().y, safe.Center().y, 0.5f);

  Turn(1080, 1920);
  ui.engine.RunFrames(60, 0.01f);
  EXPECT_EQ(Placed(card).size, sky::Vec2(800, 1400));
  EXPECT_FLOAT_EQ(Placed(card).Center().x, 540);
}

// Authored across the top edge: moved down just far enough to lie in the safe area.
TEST_F(ScreenFitTest, AnElementPastAnEdgeMovesBackInside) {
  Turn(1080, 2340);
  sky::SceneObject& score = ui.Element("Score", {489, 2120}, {300, 100}, &panel);
  score.AddComponent<ScreenFit>();
  ui.engine.RunFrames(2, 0.01f);
  const sky::Rect safe = SafeArea::Of(ui.canvas->Size());
  EXPECT_NEAR(Placed(score).Max().y, safe.Max().y, 0.5f);
  EXPECT_EQ(Placed(score).size, sky::Vec2(300, 100));
}

}  // namespace
