/*
 * Checks UI geometry and drawing data against worked numbers: canvas scale, element rectangles,
 * rotated hit areas, and the draw list built from the scene. The scene helper starts with a 1080 x
 * 1920 root canvas, so one canvas unit is one pixel until a test sets another screen size.
 * Rectangles are written as bottom-left corner, then size, with y growing upwards.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichLabel.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using sky::Vec2;

TEST(Canvas, ScalesFromTheReferenceResolution) {
  struct Case {
    int width, height;
    float match;
    float scale;
  };
  // Match 0 takes the width ratio, match 1 the height ratio, and values between blend them
  // geometrically. For 1080 x 2340 the ratios are 1 and 2340 / 1920 = 1.21875; for 1920 x 1080
  // they are 1.7778 and 0.5625, whose product is 1.
  const Case cases[] = {
      {1080, 1920, 0.5f, 1.0f},     {540, 960, 0.5f, 0.5f},
      {2160, 3840, 0.0f, 2.0f},     {1080, 2340, 0.0f, 1.0f},
      {1080, 2340, 1.0f, 1.21875f}, {1080, 2340, 0.5f, 1.1039701f},  // sqrt(1 x 1.21875)
      {1920, 1080, 0.5f, 1.0f},  // landscape: the two ratios cancel out
  };
  for (const Case& c : cases) {
    uitest::UiScene ui;
    ui.input().SetScreen(c.width, c.height);
    ui.canvas->matchWidthOrHeight = c.match;
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_NEAR(ui.canvas->ScaleFactor(), c.scale, 1e-5f);
    // The canvas covers the screen exactly.
    EXPECT_NEAR(ui.canvas->Size().x * c.scale, c.width, 1e-2f);
    EXPECT_NEAR(ui.canvas->Size().y * c.scale, c.height, 1e-2f);
  }
}

TEST(RectTransform, AnchorsPivotPositionAndSizeGiveTheCanvasRect) {
  uitest::UiScene ui;
  sky::SceneObject& panel = ui.engine.CreateObject("Panel", &ui.canvasObject);
  auto* rect = panel.AddComponent<sky::RectTransform>();
  // Right half of the screen, inset by 20 on each side.
  rect->anchorMin = {0.5f, 0};
  rect->anchorMax = {1, 1};
  rect->sizeDelta = {-40, -40};
  // The anchors span x 540..1080 and y 0..1920. A sizeDelta of -40 shrinks that 540 x 1920 area to
  // 500 x 1880 about its centre, so it starts at (560, 20).
  EXPECT_EQ(rect->CanvasRect(), (sky::Rect{{560, 20}, {500, 1880}}));

  sky::SceneObject& child = ui.engine.CreateObject("Child", &panel);
  auto* c = child.AddComponent<sky::RectTransform>();
  c->anchorMin = c->anchorMax = {0, 1};  // top-left corner of the panel
  c->pivot = {0, 1};
  c->anchoredPosition = {10, -10};
  c->sizeDelta = {100, 50};
  // The panel's top-left corner is (560, 1900). The offset puts the child's own top-left at (570,
  // 1890), and its height of 50 puts the bottom at 1840.
  EXPECT_EQ(c->CanvasRect(), (sky::Rect{{570, 1840}, {100, 50}}));

  // The 3D anchored position carries depth only.
  c->SetAnchoredPosition3D({0, 0, 7});
  EXPECT_EQ(c->CanvasRect(), (sky::Rect{{560, 1850}, {100, 50}}));
  EXPECT_EQ(c->AnchoredPosition3D(), sky::Vec3(0, 0, 7));

  // The object's local position moves the element on top of its anchored position.
  child.SetLocalPosition({5, -5, 0});
  EXPECT_EQ(c->CanvasRect(), (sky::Rect{{565, 1845}, {100, 50}}));
  child.SetLocalPosition({0, 0, 0});

  // Scaling the panel about its pivot (its centre) scales the child with it.
  panel.SetLocalScale({0.5f, 0.5f, 1});
  EXPECT_EQ(rect->CanvasRect(), (sky::Rect{{685, 490}, {250, 940}}));
  // The child's top-left was 250 left of and 940 above the panel's centre (810, 960). Halved, that
  // is (685, 1430), and the halved height of 25 gives a bottom of 1405.
  EXPECT_EQ(c->CanvasRect(), (sky::Rect{{685, 1405}, {50, 25}}));
}

TEST(RectTransform, RotationTurnsTheCornersAndTheHitArea) {
  uitest::UiScene ui;
  sky::SceneObject& bar = ui.Element("Bar", {540, 960}, {400, 20});
  bar.SetLocalEulerAngles({0, 0, 90});
  auto* rect = bar.GetComponent<sky::RectTransform>();
  const sky::Rect bounds = rect->CanvasRect();
  EXPECT_NEAR(bounds.size.x, 20, 1e-3f);
  EXPECT_NEAR(bounds.size.y, 400, 1e-3f);
  // The first point is 190 above the centre, inside the turned bar's half length of 200. The
  // second is 190 to the right, which the unturned bar would contain but the turned one, 10 to
  // each side, does not.
  EXPECT_TRUE(rect->ContainsCanvasPoint({540, 1150}));
  EXPECT_FALSE(rect->ContainsCanvasPoint({730, 960}));
}

TEST(CanvasDrawList, OrdersCanvasesAndHierarchyAndCarriesWhatTheRendererNeeds) {
  uitest::UiScene ui;
  ui.input().SetScreen(540, 960);  // canvas scale 0.5
  sky::SceneObject& group = ui.Element("Group", {540, 960}, {1080, 1920});
  group.AddComponent<sky::CanvasGroup>()->alpha = 0.5f;
  sky::SceneObject& back = ui.ImageElement("Back", {540, 960}, {200, 200}, &group);
  auto* image = back.GetComponent<sky::Image>();
  image->texture = "Textures/Gauge";
  image->fillMethod = sky::FillMethod::Radial360;
  image->fillAmount = 1.5f;  // drawn clamped
  image->color = {1, 0, 0, 0.8f};
  sky::SceneObject& text = ui.Element("Text", {540, 960}, {200, 50}, &back);
  auto* label = text.AddComponent<sky::RichLabel>();
  label->text = "Music";
  label->fontSize = 40;
  label->SetOutlineColor({0, 0, 1, 1});
  label->SetOutlineWidth(0.2f);
  ui.ImageElement("Hidden", {0, 0}, {10, 10}, &group).SetActive(false);

  // A second canvas with a lower sort order is drawn first.
  sky::SceneObject& under = ui.engine.CreateObject("Under");
  under.AddComponent<sky::Canvas>()->sortOrder = -1;
  ui.ImageElement("Floor", {0, 0}, {10, 10}, &under);

  const auto items = sky::BuildCanvasDrawList(ui.engine);
  // Floor, Back and Text remain: the inactive Hidden is left out, and Group has no graphic of its
  // own. Text follows Back because it is its child.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].graphic->Object().Name(), "Floor");
  EXPECT_EQ(items[1].graphic.Get(), image);
  EXPECT_EQ(items[2].graphic.Get(), label);

  const auto& img = items[1];
  EXPECT_EQ(img.kind, sky::CanvasDrawItem::Kind::Image);
  EXPECT_EQ(img.texture, "Textures/Gauge");
  EXPECT_EQ(img.fillMethod, sky::FillMethod::Radial360);
  EXPECT_EQ(img.fillAmount, 1.0f);
  // The group's alpha applies to the authored one: 0.8 x 0.5 = 0.4.
  EXPECT_EQ(img.color, (sky::Color{1, 0, 0, 0.4f}));
  EXPECT_EQ(img.bounds, (sky::Rect{{440, 860}, {200, 200}}));
  EXPECT_FLOAT_EQ(img.canvasScale, 0.5f);
  // Bounds stay in canvas units while the corners are in pixels: (440, 860) x 0.5 = (220, 430).
  EXPECT_EQ(img.ScreenCorners()[0], Vec2(220, 430));

  const auto& txt = items[2];
  EXPECT_EQ(txt.kind, sky::CanvasDrawItem::Kind::Label);
  EXPECT_EQ(txt.text, "Music");
  EXPECT_EQ(txt.fontSize, 40);
  EXPECT_TRUE(txt.hasOutline);
  // The outline fades with the group too, from alpha 1 to 0.5.
  EXPECT_EQ(txt.outlineColor, (sky::Color{0, 0, 1, 0.5f}));
  EXPECT_EQ(txt.outlineWidth, 0.2f);

  // A disabled canvas draws nothing.
  ui.canvas->SetEnabled(false);
  // Only Floor is left, because its canvas is a separate one and still enabled.
  EXPECT_EQ(sky::BuildCanvasDrawList(ui.engine).size(), 1u);
}

TEST(CanvasGroup, AlphaMultipliesDown) {
  uitest::UiScene ui;
  sky::SceneObject& outer = ui.Element("Outer", {540, 960}, {100, 100});
  outer.AddComponent<sky::CanvasGroup>()->alpha = 0.5f;
  sky::SceneObject& inner = ui.ImageElement("Inner", {540, 960}, {50, 50}, &outer);
  inner.AddComponent<sky::CanvasGroup>()->alpha = 0.5f;
  auto* image = inner.GetComponent<sky::Image>();
  image->color.a = 0.8f;
  // Both groups count, the one on the image's own object included: 0.5 x 0.5 = 0.25. The draw
  // alpha is then 0.8 x 0.25 = 0.2.
  EXPECT_FLOAT_EQ(image->GroupAlpha(), 0.25f);
  EXPECT_FLOAT_EQ(image->DrawColor().a, 0.2f);
  EXPECT_FLOAT_EQ(image->color.a, 0.8f);  // the authored colour is left alone
}

}  // namespace
