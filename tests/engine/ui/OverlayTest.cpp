/*
 * Checks that an overlay pass gathers the labels drawn by component hooks and returns them from
 * the largest depth to the smallest. CollectPass calls OnOverlay, and the labels drawn there
 * become its result; a label drawn at another time only leaves a warning.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Overlay.h"

namespace {

struct Hud : sky::Component {
  std::string text;
  int depth = 0;
  void OnOverlay() override {
    sky::OverlayStyle style;
    style.fontSize = 38;
    style.textColor = {1, 0, 0, 1};
    sky::Overlay::Label({5, 10, 100, 25}, text, style, depth);
  }
};

TEST(Overlay, PassCollectsLabelsBackToFrontByDepth) {
  sky::Engine engine;
  auto* front = engine.CreateObject("a").AddComponent<Hud>();
  front->text = "FPS :60";
  auto* back = engine.CreateObject("b").AddComponent<Hud>();
  back->text = "Pause";
  // Created second but expected first, so the order has to come from depth, 2 before 0.
  back->depth = 2;
  engine.RunFrame(0.016f);  // overlay hooks run from their first frame on

  const auto items = sky::Overlay::CollectPass(engine);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].text, "Pause");  // deeper: drawn first
  EXPECT_EQ(items[1].text, "FPS :60");
  EXPECT_EQ(items[1].rect, (sky::OverlayRect{5, 10, 100, 25}));
  EXPECT_EQ(items[1].style.fontSize, 38);
  EXPECT_EQ(items[1].style.textColor, (sky::Color{1, 0, 0, 1}));
  // Each pass starts empty.
  EXPECT_EQ(sky::Overlay::CollectPass(engine).size(), 2u);

  // Has to exist before the stray label is drawn, or the warning would not be captured.
  sky::LogCapture log;
  sky::Overlay::Label({0, 0, 1, 1}, "stray", {});
  EXPECT_EQ(log.Texts(sky::LogLevel::Warning),
            (std::vector<std::string>{"Overlay label drawn outside an overlay pass"}));
}

}  // namespace
