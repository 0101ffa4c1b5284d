#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "tests/TestFolder.h"
#include "tests/engine/render/OffscreenRenderer.h"

namespace sky {
namespace {

struct Rgb {
  int r, g, b;
};
Rgb At(const Bitmap& image, int x, int y) {
  std::uint32_t p = image.Pixel(x, y);
  return {int(p >> 24), int((p >> 16) & 255), int((p >> 8) & 255)};
}

// Camera at the origin looking along +Z, a light shining straight at what it sees.
struct Fixture {
  Engine engine;
  Camera* camera;
  MeshRenderer* box;
  std::shared_ptr<Material> red = std::make_shared<Material>("red");

  Fixture() {
    camera = engine.CreateObject("Camera").AddComponent<Camera>();
    camera->clearColor = {0, 0, 1, 1};
    auto& light = engine.CreateObject("Light");
    auto* sun = light.AddComponent<DirectionalLight>();
    sun->ambient = sun->groundAmbient = {0.2f, 0.2f, 0.2f, 1};
    auto& boxObject = engine.CreateObject("Box");
    boxObject.SetLocalPosition({0, 0, 5});
    box = boxObject.AddComponent<MeshRenderer>();
    box->SetMesh(Primitives::Box());
    red->SetColor({1, 0, 0, 1});
    box->SetMaterial(red);
  }
};

TEST(GlRendererTest, DrawsClearColourAndLitMeshAndRereadsEditedMeshes) {
  SKY_OFFSCREEN_RENDERER_OR_SKIP(renderer, 64, 96);
  Fixture f;
  UiDrawList none;
  Bitmap image;

  // Facing the light head-on: the lit face is brighter than the ambient part alone.
  renderer->Render(f.engine, none);
  ASSERT_TRUE(renderer->ReadPixels(image));
  ASSERT_EQ(image.width, 64);
  ASSERT_EQ(image.height, 96);
  Rgb corner = At(image, 0, 0), centre = At(image, 32, 48);
  EXPECT_EQ(corner.r, 0);
  EXPECT_EQ(corner.b, 255);
  EXPECT_GT(centre.r, 200);
  EXPECT_LT(centre.g, 40);
  EXPECT_LT(centre.b, 40);

  // Light from behind the box: only the ambient share remains on the face we see.
  f.engine.FindObject("Light")->SetLocalEulerAngles({0, 180, 0});
  renderer->Render(f.engine, none);
  renderer->ReadPixels(image);
  EXPECT_NEAR(At(image, 32, 48).r, 51, 3);

  // Editing the mesh is picked up without re-assigning it: shrink it away from the centre.
  std::vector<Vec3> moved = f.box->GetMesh()->Positions();
  for (Vec3& p : moved) p = p * 0.1f + Vec3(1.5f, 0, 0);
  f.box->GetMesh()->SetPositions(moved);
  renderer->Render(f.engine, none);
  renderer->ReadPixels(image);
  EXPECT_EQ(At(image, 32, 48).b, 255);
  EXPECT_EQ(renderer->Stats().uploads, 1);
}

TEST(GlRendererTest, MaterialTextureOffsetScrollsTheSampledTexels) {
  SKY_OFFSCREEN_RENDERER_OR_SKIP(renderer, 64, 64);
  Fixture f;
  // Left half green, right half white; a full-screen quad facing the camera.
  std::vector<std::uint8_t> px = {0, 255, 0, 255, 255, 255, 255, 255};
  auto texture = std::make_shared<Texture>(2, 1, px);
  texture->SetSmooth(false);
  f.red->SetColor({1, 1, 1, 1});
  f.red->SetTexture(texture);
  auto& plane = f.engine.CreateObject("Plane");
  plane.SetLocalPosition({0, 0, 1});
  plane.SetLocalEulerAngles({-90, 0, 0});  // +Y normal turned towards the camera
  f.box->Object().SetActive(false);
  auto* quad = plane.AddComponent<MeshRenderer>();
  quad->SetMesh(Primitives::Plane(4, 4));
  quad->SetMaterial(f.red);
  f.engine.FindObject("Light")->SetActive(false);  // unlit: ambient white

  Bitmap image;
  renderer->Render(f.engine, {});
  renderer->ReadPixels(image);
  EXPECT_EQ(At(image, 8, 32).r, 0);
  EXPECT_EQ(At(image, 56, 32).r, 255);

  f.red->SetTextureOffset(Material::kMainTexture, {0.5f, 0});
  renderer->Render(f.engine, {});
  renderer->ReadPixels(image);
  EXPECT_EQ(At(image, 8, 32).r, 255);
  EXPECT_EQ(At(image, 56, 32).r, 0);
}

// Texels or vertex colours below full alpha cut holes (decals); every other draw goes without
// the cut, so a fault in telling them apart fills the holes.
TEST(GlRendererTest, TexelsAndVertexColoursBelowFullAlphaCutHoles) {
  SKY_OFFSCREEN_RENDERER_OR_SKIP(renderer, 64, 64);
  struct Case {
    const char* name;
    std::uint8_t leftAlpha;  // of the left texel; the right one is white and whole
    float vertexAlpha;       // of every vertex colour; < 0: the mesh has none
    bool leftHole, rightHole;
  };
  const Case cases[] = {
      {"solid texture", 255, -1, false, false},
      {"texture with a hole", 0, -1, true, false},
      {"vertex colours without alpha", 255, 0, true, true},
      {"vertex colours at full alpha", 255, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.box->Object().SetActive(false);
    f.engine.FindObject("Light")->SetActive(false);  // unlit: ambient white
    auto texture = std::make_shared<Texture>(
        2, 1, std::vector<std::uint8_t>{255, 255, 255, c.leftAlpha, 255, 255, 255, 255});
    texture->SetSmooth(false);
    f.red->SetColor({1, 1, 1, 1});
    f.red->SetTexture(texture);
    auto& plane = f.engine.CreateObject("Plane");
    plane.SetLocalPosition({0, 0, 1});
    plane.SetLocalEulerAngles({-90, 0, 0});
    auto mesh = Primitives::Plane(4, 4);
    if (c.vertexAlpha >= 0)
      mesh->SetColors(std::vector<Color>(mesh->VertexCount(), Color{1, 1, 1, c.vertexAlpha}));
    auto* quad = plane.AddComponent<MeshRenderer>();
    quad->SetMesh(mesh);
    quad->SetMaterial(f.red);

    Bitmap image;
    renderer->Render(f.engine, {});
    ASSERT_TRUE(renderer->ReadPixels(image));
    // A hole shows the blue clear colour; the plane is white.
    EXPECT_EQ(At(image, 8, 32).r, c.leftHole ? 0 : 255);
    EXPECT_EQ(At(image, 56, 32).r, c.rightHole ? 0 : 255);
  }
}

// Opaque closed meshes leave out the faces no one sees, so a fault in which faces those are
// (the winding, a mirroring scale) loses the ones in sight. Seen from inside, a closed box shows
// nothing and an open dome its inside.
TEST(GlRendererTest, OpaqueClosedMeshesSkipOnlyTheirHiddenFaces) {
  SKY_OFFSCREEN_RENDERER_OR_SKIP(renderer, 64, 64);
  struct Case {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    Vec3 position, scale;
    float alpha;
    bool drawn;  // the centre shows the mesh, not the clear colour
  };
  const Case cases[] = {
      {"box from outside", Primitives::Box(), {0, 0, 5}, {1, 1, 1}, 1, true},
      {"mirrored box from outside", Primitives::Box(), {0, 0, 5}, {-1, 1, 1}, 1, true},
      {"sphere from outside", Primitives::Sphere(), {0, 0, 5}, {1, 1, 1}, 1, true},
      {"cylinder from outside", Primitives::Cylinder(), {0, 0, 5}, {1, 1, 1}, 1, true},
      {"box from inside", Primitives::Box({4, 4, 4}), {0, 0, 0}, {1, 1, 1}, 1, false},
      {"mirrored box from inside", Primitives::Box({4, 4, 4}), {0, 0, 0}, {1, -1, 1}, 1, false},
      {"glass box from inside", Primitives::Box({4, 4, 4}), {0, 0, 0}, {1, 1, 1}, 0.5f, true},
      {"dome from inside", Primitives::Dome(4), {0, -1, 0}, {1, 1, 1}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.box->Object().SetLocalPosition(c.position);
    f.box->Object().SetLocalScale(c.scale);
    f.box->SetMesh(c.mesh);
    f.red->SetColor({1, 0, 0, c.alpha});
    Bitmap image;
    renderer->Render(f.engine, {});
    ASSERT_TRUE(renderer->ReadPixels(image));
    const Rgb centre = At(image, 32, 32);
    if (c.drawn) {
      EXPECT_GT(centre.r, 20);
    } else {
      EXPECT_EQ(centre.r, 0);
      EXPECT_EQ(centre.b, 255);
    }
  }
}

// The window's GL ES context takes the GL ES library only: the desktop GL one, loaded when the
// library was asked for before the profile, holds a few hundred kB for nothing.
TEST(GlRendererTest, AWindowLoadsNoDesktopGlLibrary) {
  SKY_OFFSCREEN_RENDERER_OR_SKIP(renderer, 16, 16);
  EXPECT_EQ(dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD), nullptr);
}

// The single-sampled copy a frame is read back through is made when first read, at the size the
// frame then has: a window resized since reads back whole at its new size.
TEST(GlRendererTest, AFrameReadBackAfterAResizeHasTheNewSize) {
  SKY_OFFSCREEN_RENDERER_OR_SKIP(renderer, 64, 64);
  Fixture f;
  Bitmap image;
  for (const auto& [width, height] : {std::pair{64, 64}, {96, 48}, {96, 48}, {40, 80}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    SDL_SetWindowSize(renderer->Window().Handle(), width, height);
    renderer->Render(f.engine, {});
    ASSERT_TRUE(renderer->ReadPixels(image));
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    EXPECT_GT(At(image, width / 2, height / 2).r, 200);  // the box
    EXPECT_EQ(At(image, 0, 0).b, 255);                   // the clear colour
  }
}

// Two coplanar surfaces: the one drawn last keeps the pixel. Which one that is follows the load
// order of their meshes (or textures), whatever the order of the renderers or the addresses the
// meshes and textures landed at, so every run of a scene draws the same picture: the one loaded
// last shows.
TEST(GlRendererTest, CoplanarSurfacesDrawInLoadOrderWhateverTheirAddresses) {
  SKY_OFFSCREEN_RENDERER_OR_SKIP(renderer, 32, 32);
  auto texture = [](std::uint32_t rgba) {
    auto t = Texture::Solid(1, 1, rgba);
    t->SetSmooth(false);
    return t;
  };
  // The second texture takes the place a freed one left, below the first one's address.
  auto spacer = texture(0x000000ff);
  const auto greenTexture = texture(0x00ff00ff);
  spacer.reset();
  const auto redTexture = texture(0xff0000ff);
  struct Case {
    const char* name;
    bool sameMesh;  // else one mesh each, untextured, coloured by their materials
    bool firstLoadedAddedFirst;
  };
  const Case cases[] = {
      {"two meshes, the first loaded added first", false, true},
      {"two meshes, the first loaded added last", false, false},
      {"two textures, the first loaded added first", true, true},
      {"two textures, the first loaded added last", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.box->Object().SetActive(false);
    f.engine.FindObject("Light")->SetActive(false);  // unlit: ambient white
    const auto firstMesh = Primitives::Plane(4, 4);
    const auto secondMesh = c.sameMesh ? firstMesh : Primitives::Plane(4, 4);
    auto add = [&](const std::shared_ptr<Mesh>& mesh, Color color,
                   const std::shared_ptr<Texture>& image) {
      auto& plane = f.engine.CreateObject("Plane");
      plane.SetLocalPosition({0, 0, 1});
      plane.SetLocalEulerAngles({-90, 0, 0});
      auto material = std::make_shared<Material>("plane");
      material->SetColor(c.sameMesh ? Color{1, 1, 1, 1} : color);
      if (c.sameMesh) material->SetTexture(image);
      auto* quad = plane.AddComponent<MeshRenderer>();
      quad->SetMesh(mesh);
      quad->SetMaterial(material);
    };
    const auto addFirst = [&] { add(firstMesh, {0, 1, 0, 1}, greenTexture); };
    const auto addSecond = [&] { add(secondMesh, {1, 0, 0, 1}, redTexture); };
    if (c.firstLoadedAddedFirst) {
      addFirst();
      addSecond();
    } else {
      addSecond();
      addFirst();
    }
    Bitmap image;
    renderer->Render(f.engine, {});
    ASSERT_TRUE(renderer->ReadPixels(image));
    EXPECT_EQ(At(image, 16, 16).r, 255);
    EXPECT_EQ(At(image, 16, 16).g, 0);
  }
}

// Once uploaded, a texture read from a file keeps no copy of its texels; a second renderer (a
// screenshot's, drawn beside the window's) draws the same texels, read again from the file.
TEST(GlRendererTest, ASecondRendererDrawsATextureTheFirstLetGoOf) {
  SKY_OFFSCREEN_RENDERER_OR_SKIP(first, 64, 64);
  SKY_OFFSCREEN_RENDERER_OR_SKIP(second, 64, 64);
  skyramp_test::TestFolder folder("texture-upload");
  const std::string path = (folder.Path() / "halves.png").string();
  ASSERT_TRUE(WritePng(path, Bitmap{2, 1, {0, 255, 0, 255, 255, 255, 255, 255}}));
  auto loaded = Texture::LoadPng(path);
  ASSERT_TRUE(loaded) << loaded.Error().message;
  const std::shared_ptr<Texture> texture = *loaded;
  texture->SetSmooth(false);
  Fixture f;
  f.red->SetColor({1, 1, 1, 1});
  f.red->SetTexture(texture);
  auto& plane = f.engine.CreateObject("Plane");
  plane.SetLocalPosition({0, 0, 1});
  plane.SetLocalEulerAngles({-90, 0, 0});
  f.box->Object().SetActive(false);
  auto* quad = plane.AddComponent<MeshRenderer>();
  quad->SetMesh(Primitives::Plane(4, 4));
  quad->SetMaterial(f.red);
  f.engine.FindObject("Light")->SetActive(false);  // unlit: ambient white

  for (GlRenderer* renderer : {first.get(), second.get()}) {
    SCOPED_TRACE(renderer == first.get() ? "first" : "second");
    Bitmap image;
    renderer->Render(f.engine, {});
    ASSERT_TRUE(renderer->ReadPixels(image));
    EXPECT_FALSE(texture->HoldsPixels());
    EXPECT_EQ(At(image, 8, 32).r, 0);
    EXPECT_EQ(At(image, 8, 32).g, 255);
    EXPECT_EQ(At(image, 56, 32).r, 255);
  }
}

// An animated label makes a new text image every frame; the driver's copy of each one dropped
// goes with it, not a sweep later.
TEST(GlRendererTest, TextImagesNoLongerDrawnLeaveTheDriver) {
  SKY_OFFSCREEN_RENDERER_OR_SKIP(renderer, 128, 64);
  Fixture f;
  for (int frame = 0; frame < 30; ++frame) {
    UiDrawList ui;
    UiTextDraw text;
    text.rect = {0, 0, 128, 64};
    text.text = "Score " + std::to_string(frame);
    ui.Add(text);
    renderer->Render(f.engine, ui);
  }
  EXPECT_LE(renderer->TexturesHeld(), 2u);
}

TEST(GlRendererTest, RenderSystemDrawsUiOverTheSceneAndSavesPng) {
  SKY_OFFSCREEN_RENDERER_OR_SKIP(renderer, 100, 100);
  Fixture f;
  auto& system = f.engine.System<RenderSystem>();
  system.SetRenderer(std::move(renderer));
  system.AddCanvasSource([](UiDrawList& list, int, int) {
    UiImageDraw image;
    image.rect = {10, 20, 30, 10};
    image.color = {0, 1, 0, 1};
    list.Add(image);
  });
  f.engine.RunFrame(1.0f / 60);
  Bitmap image;
  ASSERT_TRUE(system.GetRenderer().ReadPixels(image));
  EXPECT_EQ(At(image, 25, 25).g, 255);
  EXPECT_EQ(At(image, 25, 25).r, 0);
  EXPECT_EQ(At(image, 9, 25).b, 255);  // just outside: the clear colour

  std::string path = ::testing::TempDir() + "render_system_shot.png";
  auto saved = system.SaveScreenshot(path);
  ASSERT_TRUE(saved) << saved.Error().message;
  auto loaded = Texture::LoadPng(path);
  ASSERT_TRUE(loaded) << loaded.Error().message;
  EXPECT_EQ((*loaded)->Pixels().Pixel(25, 25), image.Pixel(25, 25));
}

}  // namespace
}  // namespace sky
