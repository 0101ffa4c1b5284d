// Render components authored in scene files: a camera, a light, a primitive mesh with a shared
// material resource.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/JsonAssetProvider.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureLibrary.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

// Gives each test its own asset root on disk and points the shared asset state at it. AssetPaths,
// ResourceStore and TextureLibrary outlive a single test, so both SetUp and TearDown clear them;
// otherwise a resource from one test could turn up in the next.
class RenderSceneFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test: ctest runs the tests of this file side by side.
    root_ = fs::path(::testing::TempDir()) /
            ("render_scene_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Removes files left by an earlier run, which could otherwise be loaded as resources.
    fs::remove_all(root_);
    fs::create_directories(root_ / "Resources");
    // Must come before the provider is made, because ResourcesFolder() is read at that moment and
    // has to lie under this test's root.
    AssetPaths::SetRoot(root_.string());
    ResourceStore::Get().Clear();
    ResourceStore::Get().SetProvider(
        std::make_unique<JsonAssetProvider>(AssetPaths::ResourcesFolder()));
    TextureLibrary::Get().Clear();
  }
  void TearDown() override {
    ResourceStore::Get().Clear();
    // Drops the provider that reads from this test's folder before the root is reset.
    ResourceStore::Get().SetProvider(nullptr);
    TextureLibrary::Get().Clear();
    AssetPaths::ResetRoot();
  }
  void Write(const fs::path& path, const std::string& text) {
    // Creates missing parents such as Resources/Materials, which SetUp does not make. The
    // temporary stream below closes at the end of its statement, so the file is complete when
    // Write returns.
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  fs::path root_;
};

TEST_F(RenderSceneFileTest, PrimitivesAndSharedMaterialsComeFromTheFile) {
  // The scene refers to this file as "Materials/Tile": the path below Resources, without the
  // extension. It is written before the scene is built so that the reference can be resolved.
  Write(root_ / "Resources/Materials/Tile.json", R"({"type": "MaterialAsset", "fields": {
    "color": [0, 1, 0, 1], "textureScale": [2, 2]}})");
  Engine engine;
  Json doc;
  // The scene text is parsed straight from this string; "fixture.json" is only a name passed
  // along, and no such file is written.
  ASSERT_TRUE(SceneFile::ParseJson(R"({"objects": [
    {"id": 1, "name": "Cam", "components": [{"type": "Camera",
      "fields": {"fieldOfView": 40, "clearColor": [1, 0, 0, 1]}}]},
    {"id": 2, "name": "Sun", "components": [{"type": "DirectionalLight",
      "fields": {"intensity": 0.5}}]},
    {"id": 3, "name": "A", "components": [{"type": "MeshRenderer",
      "fields": {"primitive": "Box", "size": [2, 1, 3], "materials": ["Materials/Tile"]}}]},
    {"id": 4, "name": "B", "components": [{"type": "MeshRenderer",
      "fields": {"primitive": "Sphere", "materials": ["Materials/Tile"]}}]},
    {"id": 5, "name": "C", "components": [{"type": "MeshRenderer",
      "fields": {"primitive": "Plane", "color": [0, 0, 1, 0.5]}}]}
  ]})",
                                   "fixture.json", doc));
  auto built = SceneFile::Build(engine, doc, "fixture.json");
  ASSERT_TRUE(built) << built.Error().ToString();

  auto* camera = engine.FindObject("Cam")->GetComponent<Camera>();
  EXPECT_EQ(camera->fieldOfView, 40);
  EXPECT_EQ(camera->clearColor, (Color{1, 0, 0, 1}));
  EXPECT_EQ(engine.FindObject("Sun")->GetComponent<DirectionalLight>()->intensity, 0.5f);
  auto* a = engine.FindObject("A")->GetComponent<MeshRenderer>();
  auto* b = engine.FindObject("B")->GetComponent<MeshRenderer>();
  auto* c = engine.FindObject("C")->GetComponent<MeshRenderer>();
  ASSERT_TRUE(a->GetMesh());
  // A box of depth 3 is centred on its origin, so its furthest point lies at 3 / 2 = 1.5. This
  // shows that the size field reached the mesh.
  float maxZ = 0;
  for (const Vec3& p : a->GetMesh()->Positions()) maxZ = std::max(maxZ, p.z);
  EXPECT_FLOAT_EQ(maxZ, 1.5f);
  ASSERT_TRUE(a->GetMaterial());
  // Compares pointers, not contents: both renderers hold the same Material, so a change made
  // through one shows on the other.
  EXPECT_EQ(a->GetMaterial(), b->GetMaterial()) << "one material per resource";
  EXPECT_EQ(a->GetMaterial()->GetColor(), (Color{0, 1, 0, 1}));
  EXPECT_EQ(a->GetMaterial()->GetTextureScale(Material::kMainTexture), Vec2(2, 2));
  // C lists no materials, so its own color field supplies the colour, including the alpha of 0.5.
  EXPECT_EQ(c->GetMaterial()->GetColor(), (Color{0, 0, 1, 0.5f}));
}

TEST_F(RenderSceneFileTest, AnUnknownPrimitiveIsOneErrorLineNamingTheObject) {
  Engine engine;
  Json doc;
  ASSERT_TRUE(SceneFile::ParseJson(R"({"objects": [{"id": 1, "name": "Odd", "components": [
    {"type": "MeshRenderer", "fields": {"primitive": "Torus"}}]}]})",
                                   "odd.json", doc));
  LogCapture log;
  // An unknown primitive doesn't fail the build. The object and its component are still created,
  // the problem is only logged, and the renderer is left without a mesh, so callers must expect
  // GetMesh() to be null.
  ASSERT_TRUE(SceneFile::Build(engine, doc, "odd.json"));
  // Comparing the whole list also proves that the error is logged once and that building adds no
  // other error.
  EXPECT_EQ(log.Texts(LogLevel::Error),
            std::vector<std::string>{"MeshRenderer on 'Odd': unknown primitive 'Torus' (Box, "
                                     "Plane, Cylinder, Sphere, Dome)"});
  EXPECT_FALSE(engine.FindObject("Odd")->GetComponent<MeshRenderer>()->GetMesh());
}

}  // namespace
}  // namespace sky
