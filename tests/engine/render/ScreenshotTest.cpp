// The whole picture offscreen: scene through the main camera, the canvas on top, the overlay
// last, read back from a saved PNG.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichLabel.h"
#include "tests/engine/render/OffscreenRenderer.h"

namespace sky {
namespace {

constexpr int kWidth = 270, kHeight = 480;  // a quarter of the reference: canvas scale 0.25

struct Rgba {
  int r, g, b, a;
};
Rgba RgbaAt(const Bitmap& image, int x, int y) {
  std::uint32_t p = image.Pixel(x, y);
  return {int(p >> 24), int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
}

struct OverlayProbe : Component {
  void OnOverlay() override {
    OverlayStyle style;
    style.fontSize = 20;
    style.textColor = {0, 1, 0, 1};
    Overlay::Label({5, 440, 200, 30}, "OVERLAY", style);
  }
};

SceneObject& Element(Engine& engine, const char* name, SceneObject& parent, Vec2 anchor, Vec2 pivot,
                     Vec2 position, Vec2 size) {
  SceneObject& o = engine.CreateObject(name, &parent);
  auto* rect = o.AddComponent<RectTransform>();
  rect->anchorMin = rect->anchorMax = anchor;
  rect->pivot = pivot;
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  return o;
}

TEST(ScreenshotTest, SceneCanvasAndOverlayLandWhereTheyArePlaced) {
  SKY_OFFSCREEN_RENDERER_OR_SKIP(renderer, kWidth, kHeight);
  Engine engine;
  engine.System<Input>().SetScreen(kWidth, kHeight);
  auto& render = engine.System<RenderSystem>();
  render.SetRenderer(std::move(renderer));

  auto& cameraObject = engine.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.AddComponent<Camera>()->clearColor = {0, 0, 1, 1};
  // A second, untagged camera must not be the one that draws.
  engine.CreateObject("Other Camera").AddComponent<Camera>()->clearColor = {1, 1, 0, 1};
  auto& light = engine.CreateObject("Sun");
  light.SetLocalEulerAngles({30, 20, 0});
  light.AddComponent<DirectionalLight>()->ambient = {0.1f, 0.1f, 0.1f, 1};
  auto& box = engine.CreateObject("Box");
  box.SetLocalPosition({0, 0, 6});
  box.SetLocalEulerAngles({20, 30, 0});
  auto* boxRenderer = box.AddComponent<MeshRenderer>();
  boxRenderer->SetMesh(Primitives::Box());
  auto red = std::make_shared<Material>();
  red->SetColor({1, 0, 0, 1});
  boxRenderer->SetMaterial(red);

  auto& canvasObject = engine.CreateObject("Canvas");
  canvasObject.AddComponent<RectTransform>();
  canvasObject.AddComponent<Canvas>();
  // White square, 200 x 120 canvas units, anchored to the top-right with a 40-unit margin:
  // on a 0.25 screen scale that is x 210..260, y 10..40 in pixels from the top-left.
  auto& badge = Element(engine, "Badge", canvasObject, {1, 1}, {1, 1}, {-40, -40}, {200, 120});
  badge.AddComponent<Image>()->color = {1, 1, 1, 1};
  // A label across the bottom-left corner with black text on a yellow outline.
  auto& title = Element(engine, "Title", canvasObject, {0, 0}, {0, 0}, {20, 100}, {800, 200});
  auto* label = title.AddComponent<RichLabel>();
  label->text = "SKY";
  label->fontSize = 160;
  label->alignment = TextAlignment::Left;
  label->color = {0, 0, 0, 1};
  label->SetOutlineColor({1, 1, 0, 1});
  label->SetOutlineWidth(12);
  engine.CreateObject("Overlay").AddComponent<OverlayProbe>();

  engine.RunFrame(1.0f / 60);
  const std::string path = ::testing::TempDir() + "screenshot_fixture.png";
  auto saved = render.SaveScreenshot(path);
  ASSERT_TRUE(saved) << saved.Error().message;
  auto shot = Texture::LoadPng(path);
  ASSERT_TRUE(shot) << shot.Error().message;
  const Bitmap& image = (*shot)->Pixels();
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);

  Rgba corner = RgbaAt(image, 2, 2);
  EXPECT_EQ(corner.b, 255);
  EXPECT_EQ(corner.r, 0);
  Rgba centre = RgbaAt(image, kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.r, 60) << "the box faces the light";
  EXPECT_LT(centre.g, 10);
  EXPECT_LT(centre.b, 10);

  // The badge: inside its pixel rect it is white, one pixel outside it is the clear colour.
  EXPECT_EQ(RgbaAt(image, 211, 11).g, 255);
  EXPECT_EQ(RgbaAt(image, 259, 39).g, 255);
  EXPECT_EQ(RgbaAt(image, 208, 25).r, 0);
  EXPECT_EQ(RgbaAt(image, 262, 25).r, 0);
  EXPECT_EQ(RgbaAt(image, 235, 42).r, 0);

  // The label's rect is x 5..205, y 405..455 in pixels; its text (yellow outline, black face)
  // starts at the left edge and stays inside it.
  auto countIn = [&](int x0, int y0, int x1, int y1, auto match) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += match(RgbaAt(image, x, y));
    return n;
  };
  auto yellow = [](Rgba p) { return p.r > 200 && p.g > 200 && p.b < 60; };
  auto black = [](Rgba p) { return p.r < 40 && p.g < 40 && p.b < 40; };
  EXPECT_GT(countIn(5, 405, 60, 455, yellow), 30);
  EXPECT_GT(countIn(5, 405, 60, 455, black), 30);
  EXPECT_EQ(countIn(0, 300, kWidth, 400, yellow), 0);

  // The overlay label is drawn last, in pixels from the top-left.
  auto green = [](Rgba p) { return p.g > 200 && p.r < 60 && p.b < 60; };
  EXPECT_GT(countIn(5, 440, 120, 470, green), 20);
}

}  // namespace
}  // namespace sky
