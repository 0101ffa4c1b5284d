// The GL renderer's scene passes: shadows from the main light, instanced draws that match
// single ones, and the sky behind everything.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Sky.h"
#include "tests/engine/render/OffscreenRenderer.h"

namespace sky {
namespace {

int Brightness(const Bitmap& image, int x, int y) {
  const std::uint32_t p = image.Pixel(x, y);
  return int(p >> 24) + int((p >> 16) & 255) + int((p >> 8) & 255);
}

// A camera looking straight down at a grey floor, a sun straight above, and a row of red
// boxes (the same designed primitive and material) standing on the floor.
struct FloorScene {
  Engine engine;
  DirectionalLight* sun;
  std::shared_ptr<Material> floorLook = std::make_shared<Material>("floor");
  std::shared_ptr<Material> boxLook = std::make_shared<Material>("box");
  std::vector<SceneObject*> boxes;

  FloorScene() {
    auto& camera = engine.CreateObject("Camera");
    camera.SetLocalPosition({0, 20, 0});
    camera.SetLocalEulerAngles({90, 0, 0});
    camera.AddComponent<Camera>()->fieldOfView = 50;
    auto& light = engine.CreateObject("Sun");
    light.SetLocalEulerAngles({90, 0, 0});
    sun = light.AddComponent<DirectionalLight>();
    floorLook->SetColor({0.7f, 0.7f, 0.7f, 1});
    boxLook->SetColor({0.9f, 0.1f, 0.1f, 1});
    auto& floor = engine.CreateObject("Floor");
    auto* floorRenderer = floor.AddComponent<MeshRenderer>();
    floorRenderer->primitive = "Box";
    floorRenderer->size = {40, 1, 40};
    floorRenderer->ApplyDesign();
    floorRenderer->SetMaterial(floorLook);
    floor.SetLocalPosition({0, -0.5f, 0});
  }

  SceneObject& AddBox(const Vec3& position, const Vec3& size) {
    auto& box = engine.CreateObject("Box");
    box.SetLocalPosition(position);
    auto* r = box.AddComponent<MeshRenderer>();
    r->primitive = "Box";
    r->size = size;
    r->ApplyDesign();
    r->SetMaterial(boxLook);
    boxes.push_back(&box);
    return box;
  }
};

TEST(GlSceneLookTest, ShadowsDarkenTheFloorUnderARaisedBoxOnly) {
  SKY_OFFSCREEN_RENDERER_OR_SKIP(renderer, 96, 96);
  FloorScene scene;
  // Raised off the floor and seen from above: the box hides its own shadow, so look beside it
  // with the light a little slanted.
  scene.engine.FindObject("Sun")->SetLocalEulerAngles({60, 0, 0});
  scene.AddBox({0, 3, 0}, {2, 0.5f, 2});
  Bitmap lit, shadowed;
  scene.sun->shadows = false;
  renderer->Render(scene.engine, {});
  ASSERT_TRUE(renderer->ReadPixels(lit));
  EXPECT_EQ(renderer->Stats().shadowDrawCalls, 0);
  scene.sun->shadows = true;
  renderer->Render(scene.engine, {});
  ASSERT_TRUE(renderer->ReadPixels(shadowed));
  EXPECT_GT(renderer->Stats().shadowDrawCalls, 0);

  // The shadow falls toward +Z, the top of the picture: the darkest change beside the box.
  int darkest = 0;
  for (int y = 0; y < 96; ++y)
    darkest = std::max(darkest, Brightness(lit, 48, y) - Brightness(shadowed, 48, y));
  EXPECT_GT(darkest, 60) << "no shadow under the box";
  // Far corners see the sun either way.
  EXPECT_NEAR(Brightness(lit, 4, 4), Brightness(shadowed, 4, 4), 3);
  EXPECT_NEAR(Brightness(lit, 91, 4), Brightness(shadowed, 91, 4), 3);
}

TEST(GlSceneLookTest, InstancedDrawsGiveTheSinglePictureInFewerCalls) {
  SKY_OFFSCREEN_RENDERER_OR_SKIP(renderer, 120, 120);
  FloorScene scene;
  scene.engine.FindObject("Sun")->SetLocalEulerAngles({55, 30, 0});
  // Different sizes and turns: every box still shares the unit box mesh.
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j)
      scene.AddBox({i * 3.0f - 6, 0.6f, j * 3.0f - 6}, {1 + i * 0.2f, 1.2f, 1 + j * 0.2f})
          .SetLocalEulerAngles({0, float(i * 17 + j * 5), 0});

  Bitmap instanced, single;
  renderer->Render(scene.engine, {});
  ASSERT_TRUE(renderer->ReadPixels(instanced));
  const RenderStats together = renderer->Stats();
  renderer->SetInstancing(false);
  renderer->Render(scene.engine, {});
  ASSERT_TRUE(renderer->ReadPixels(single));
  const RenderStats apart = renderer->Stats();

  // Floor and boxes share the unit box and differ only in colour: one colour draw and one
  // shadow draw instead of 26 + 26.
  EXPECT_EQ(together.drawCalls, 2);
  EXPECT_EQ(apart.drawCalls, 52);
  EXPECT_EQ(together.triangles, apart.triangles);
  int worst = 0, differing = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 120; ++x) {
      const int d = std::abs(Brightness(instanced, x, y) - Brightness(single, x, y));
      worst = std::max(worst, d);
      differing += d > 6;
    }
  EXPECT_LE(differing, 12) << "worst difference " << worst;
}

// Meshes wholly outside a pass are left out of it; the picture is the one drawn with every mesh,
// to the byte. Seen from above, the view's floor ends 9.3 from the middle.
TEST(GlSceneLookTest, CullingLeavesOutOnlyWhatNoPassCanShow) {
  SKY_OFFSCREEN_RENDERER_OR_SKIP(renderer, 96, 96);
  FloorScene scene;
  scene.engine.FindObject("Sun")->SetLocalEulerAngles({60, 0, 0});  // shadows fall toward +Z
  scene.AddBox({9.5f, 1, 0}, {2, 2, 2});                            // across the right edge
  // A pillar beyond the bottom edge, casting into the view; a box far away in neither volume.
  SceneObject& pillar = scene.AddBox({0, 8, -13}, {1, 12, 1});
  scene.AddBox({200, 1, 0}, {2, 2, 2});

  Bitmap culled, whole, pillarless;
  renderer->Render(scene.engine, {});
  ASSERT_TRUE(renderer->ReadPixels(culled));
  const RenderStats withCulling = renderer->Stats();
  renderer->SetCulling(false);
  renderer->Render(scene.engine, {});
  ASSERT_TRUE(renderer->ReadPixels(whole));
  EXPECT_EQ(renderer->Stats().culled, 0);
  EXPECT_EQ(culled.rgba, whole.rgba);
  // The pillar from the colour pass, the far box from both.
  EXPECT_EQ(withCulling.culled, 3);
  EXPECT_EQ(withCulling.triangles, renderer->Stats().triangles - 3 * 12);

  pillar.SetActive(false);
  renderer->Render(scene.engine, {});
  ASSERT_TRUE(renderer->ReadPixels(pillarless));
  EXPECT_NE(pillarless.rgba, culled.rgba) << "the pillar's shadow is not in the view";
}

TEST(GlSceneLookTest, ResolvingInOurShaderGivesTheDriversPicture) {
  SKY_OFFSCREEN_RENDERER_OR_SKIP(renderer, 96, 96);
  if (renderer->Samples() == 0 || !renderer->ResolvesInShader())
    GTEST_SKIP() << "no multisampled textures here: the blit is the only resolve";
  FloorScene scene;
  scene.engine.FindObject("Sun")->SetLocalEulerAngles({55, 30, 0});
  // Slanted edges, where the samples of a pixel differ.
  scene.AddBox({0, 1, 0}, {6, 2, 3}).SetLocalEulerAngles({0, 33, 0});
  Bitmap ours, blitted;
  renderer->Render(scene.engine, {});
  ASSERT_TRUE(renderer->ReadPixels(ours));
  renderer->SetShaderResolve(false);
  renderer->Render(scene.engine, {});
  ASSERT_TRUE(renderer->ReadPixels(blitted));
  EXPECT_FALSE(renderer->ResolvesInShader());

  // The same average of the samples, rounding aside.
  int worst = 0;
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x)
      worst = std::max(worst, std::abs(Brightness(ours, x, y) - Brightness(blitted, x, y)));
  EXPECT_LE(worst, 3);
}

// The warm-up before the first frame is no frame of its own and leaves nothing in the next one.
TEST(GlSceneLookTest, AWarmedUpRendererDrawsTheSameFirstFrame) {
  SKY_OFFSCREEN_RENDERER_OR_SKIP(plain, 80, 120);
  SKY_OFFSCREEN_RENDERER_OR_SKIP(warmed, 80, 120);
  FloorScene scene;
  auto& camera = *scene.engine.FindObject("Camera");
  camera.SetLocalPosition({0, 3, -12});
  camera.SetLocalEulerAngles({10, 0, 0});
  camera.AddComponent<Sky>();
  scene.engine.FindObject("Sun")->SetLocalEulerAngles({55, 30, 0});
  scene.AddBox({0, 1, 0}, {4, 2, 3}).SetLocalEulerAngles({0, 33, 0});
  Bitmap expected, image;
  plain->Render(scene.engine, {});
  ASSERT_TRUE(plain->ReadPixels(expected));

  warmed->WarmUp();
  EXPECT_FALSE(warmed->ReadPixels(image)) << "the warm-up is no frame to save";
  warmed->Render(scene.engine, {});
  ASSERT_TRUE(warmed->ReadPixels(image));
  EXPECT_EQ(image.rgba, expected.rgba);
  warmed->Present();
  EXPECT_EQ(warmed->Stats().drawCalls, plain->Stats().drawCalls);
}

// A frame's new text images are made beside its scene's draws: they are in that frame, as they
// are in the next one, which finds them made.
TEST(GlSceneLookTest, TextNewInAFrameShowsInThatFrame) {
  SKY_OFFSCREEN_RENDERER_OR_SKIP(renderer, 120, 80);
  FloorScene scene;
  scene.AddBox({0, 1, 0}, {4, 2, 3});
  UiDrawList ui;
  for (const char* line : {"Level 1", "Best 0", "Tap To Start"}) {
    UiTextDraw text;
    text.text = line;
    text.fontSize = 14;
    text.color = {1, 1, 0, 1};
    text.outlineWidth = 2;
    text.rect = {4, 4 + 24.0f * float(ui.Items().size()), 110, 22};
    ui.Add(text);
  }
  Bitmap bare, first, next;
  renderer->Render(scene.engine, {});
  ASSERT_TRUE(renderer->ReadPixels(bare));
  renderer->Render(scene.engine, ui);
  ASSERT_TRUE(renderer->ReadPixels(first));
  renderer->Render(scene.engine, ui);
  ASSERT_TRUE(renderer->ReadPixels(next));
  EXPECT_NE(first.rgba, bare.rgba);
  EXPECT_EQ(first.rgba, next.rgba);
}

TEST(GlSceneLookTest, SkyFillsTheBackgroundAndFogMeetsItsHorizon) {
  SKY_OFFSCREEN_RENDERER_OR_SKIP(renderer, 64, 128);
  FloorScene scene;
  auto& camera = *scene.engine.FindObject("Camera");
  camera.SetLocalPosition({0, 2, -10});
  camera.SetLocalEulerAngles({0, 0, 0});  // level: sky above the middle, floor below
  scene.floorLook->SetColor({0.2f, 0.5f, 0.2f, 1});
  Sky* sky = camera.AddComponent<Sky>();
  sky->zenithColor = {0, 0, 1, 1};
  sky->horizonColor = {1, 1, 1, 1};
  sky->fogStart = 5;
  sky->fogEnd = 15;  // the floor's far part (the box ends at z 20) is all fog
  Bitmap image;
  renderer->Render(scene.engine, {});
  ASSERT_TRUE(renderer->ReadPixels(image));
  const std::uint32_t top = image.Pixel(32, 0), nearHorizon = image.Pixel(32, 60);
  EXPECT_GT(top >> 8 & 255, (top >> 24) + 40) << "zenith is bluer than white";
  EXPECT_GT(Brightness(image, 32, 60), 700) << std::hex << nearHorizon;
  // Just below the horizon the fogged floor is the horizon colour, not the floor's grey.
  EXPECT_GT(Brightness(image, 32, 66), 700);
  EXPECT_LT(Brightness(image, 32, 127), 650) << "the near floor keeps its own colour";
}

TEST(GlSceneLookTest, OverlappingParticleSystemsBlendBackToFront) {
  SKY_OFFSCREEN_RENDERER_OR_SKIP(renderer, 64, 64);
  FloorScene scene;
  // One large half-transparent particle each, on the camera's axis: red near, blue far.
  auto puff = [&](const Vec3& position, const Color& colour) {
    auto& object = scene.engine.CreateObject("Puff");
    object.SetLocalPosition(position);
    auto* system = object.AddComponent<ParticleSystem>();
    system->shape = ParticleShape::Point;
    system->rateOverTime = 0;
    system->startSpeed = {0, 0};
    system->startSize = {30, 30};
    system->startLifetime = {100, 100};
    system->startColor = {colour, colour};
    system->Emit(1);
  };
  puff({0, 14, 0}, {1, 0, 0, 0.6f});
  puff({0, 6, 0}, {0, 0, 1, 0.6f});
  Bitmap image;
  renderer->Render(scene.engine, {});
  ASSERT_TRUE(renderer->ReadPixels(image));
  // The near one drawn last is the one mostly seen.
  const std::uint32_t centre = image.Pixel(32, 32);
  EXPECT_GT(centre >> 24, (centre >> 8 & 255) + 40) << std::hex << centre;
}

}  // namespace
}  // namespace sky
