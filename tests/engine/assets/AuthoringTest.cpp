/*
 * Checks Bake and Validate on files that are mostly written into a temporary folder first. Bake
 * loads a scene, runs its design-time steps and writes the outcome over the same file, so the
 * tests compare the file's text before and after: rewritten on success, untouched on an error or
 * when there is nothing new to write. Validate hands back a list of errors, empty for a good file.
 * AssetTestProbe::created is the witness that no creation moment ran along the way.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include <cstring>
#include <limits>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/Authoring.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Engine.h"
#include "tests/engine/assets/AssetTestTypes.h"
#include "tests/engine/core/FileSizeLimit.h"

namespace {

// AssetTestRefsFiller comes with both references left out, for its design step to fill. The Button
// it finds is a grandchild, under Panel, and holds the AssetTestProbe, so both references end up
// naming object 3.
const char* kUnbaked = R"({"objects": [
  {"id": 1, "name": "Menu", "components": [{"type": "AssetTestRefsFiller"},
                                           {"type": "AssetTestEverything", "fields": {"m_Count": 5}}]},
  {"id": 2, "name": "Panel", "parent": 1},
  {"id": 3, "name": "Button", "parent": 2, "components": [{"type": "AssetTestProbe"}]}
]})";

TEST_F(AssetFilesTest, BakeRunsDesignStepsAndWritesTheSceneBackWithoutRunningIt) {
  const auto file = TempDir() / "Menu.json";
  WriteFile(file, kUnbaked);
  const auto stepsRun = sky::Authoring::Bake(file.string());
  ASSERT_TRUE(stepsRun) << stepsRun.Error().message;
  // Counts design steps run, not objects or components: the scene has three of each but a single
  // step.
  EXPECT_EQ(*stepsRun, 1);
  EXPECT_EQ(AssetTestProbe::created, 0);
  const std::string baked = ReadFile(file);
  // The line break and the spaces before m_Probe are part of the raw string, so this also pins the
  // writer's indentation and field order. Reindenting these lines would break the match.
  EXPECT_NE(baked.find(R"("m_Button": 3,
            "m_Probe": 3)"),
            std::string::npos)
      << baked;
  EXPECT_NE(baked.find(R"("m_Count": 5)"), std::string::npos);
  // Baking a baked scene changes nothing.
  ASSERT_TRUE(sky::Authoring::Bake(file.string()));
  EXPECT_EQ(ReadFile(file), baked);
}

TEST_F(AssetFilesTest, BakeOfABadSceneLeavesTheFileAsItWas) {
  const auto file = TempDir() / "Bad.json";
  // The fixture is copied, since Bake writes to the path it is given.
  const std::string text = ReadFile(FixturesDir() + "/malformed/wrong_kind.json");
  WriteFile(file, text);
  const auto result = sky::Authoring::Bake(file.string());
  ASSERT_FALSE(result);
  EXPECT_EQ(result.Error().message,
            file.string() +
                ": /objects/1/components/0/fields/m_Speed: expected a number, got a "
                "string");
  EXPECT_EQ(ReadFile(file), text);
}

TEST_F(AssetFilesTest, ABakeThatCannotBeWrittenLeavesTheSceneAndItsNeighboursAsTheyWere) {
  const auto file = TempDir() / "Menu.json";
  WriteFile(file, kUnbaked);
  ::chmod(file.c_str(), 0640);
  // A file of the user's that a fixed temporary name would take.
  const auto neighbour = TempDir() / "Menu.json.tmp";
  WriteFile(neighbour, "mine");
  // Optional because the result is made inside the block below and checked after it, once the
  // limit is gone.
  std::optional<sky::Result<int>> result;
  {
    // A limit of 64 is far below the length of kUnbaked, so the write fails. Writing straight over
    // the scene would already have cost it its text by then.
    const sky_test::FileSizeLimit fullDisk(64);
    result = sky::Authoring::Bake(file.string());
  }
  ASSERT_FALSE(*result);
  EXPECT_EQ(result->Error().message, file.string() + ": cannot write the scene (File too large)");
  EXPECT_EQ(ReadFile(file), kUnbaked);
  EXPECT_EQ(ReadFile(neighbour), "mine");
  // The scene and the neighbour: a failed bake leaves no temporary file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(TempDir()), {}), 2);

  ASSERT_TRUE(sky::Authoring::Bake(file.string()));
  // The text has changed, so the mode checked next belongs to a scene that really was rewritten.
  EXPECT_NE(ReadFile(file), kUnbaked);
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms(0640))
      << "the scene keeps its mode";
  EXPECT_EQ(ReadFile(neighbour), "mine");
}

TEST_F(AssetFilesTest, BakeNeverWritesANumberThatIsNotFinite) {
  const auto file = TempDir() / "Loud.json";
  // The step multiplies by 1e30, and 1e10 * 1e30 = 1e40 is beyond the largest float, about 3.4e38,
  // so m_Gain becomes infinite. JSON has no way to write that.
  const std::string text = R"({"objects": [{"id": 1, "name": "Amp", "components": [
    {"type": "AssetTestAmplifier", "fields": {"m_Gain": 1e10}}]}]})";
  WriteFile(file, text);
  const auto result = sky::Authoring::Bake(file.string());
  ASSERT_FALSE(result);
  EXPECT_EQ(result.Error().message,
            file.string() +
                ": /objects/0/components/0/fields/m_Gain: a design-time step left a "
                "number that is not finite");
  EXPECT_EQ(ReadFile(file), text);
}

// Compares bytes because == takes -0.0 and 0.0 for equal and would miss a lost sign.
template <class T>
bool SameBits(T a, T b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Whatever number a scene holds, bake writes a text that loads back to that very number: the
// float and double extremes, the smallest normal and denormal numbers, and -0.
TEST_F(AssetFilesTest, EveryNumberBakeWritesLoadsBackTheSame) {
  using F = std::numeric_limits<float>;
  using D = std::numeric_limits<double>;
  // 1e-40f is denormal. 16777217 is 2^24 + 1, which a float cannot hold, so the literal is stored
  // as 16777216; the last double, 2^53 + 1, is rounded in the same way.
  const float floats[] = {F::max(),         -F::max(), F::min(), -F::min(),    F::denorm_min(),
                          -F::denorm_min(), 1e-40f,    -0.0f,    F::epsilon(), 0.1f,
                          16777217.0f};
  const double doubles[] = {D::max(),          -D::max(), D::min(), -D::min(),    D::denorm_min(),
                            -D::denorm_min(),  1e-310,    -0.0,     D::epsilon(), 0.1,
                            9007199254740993.0};
  // One index walks both lists, so a value added to one needs a partner in the other.
  static_assert(std::size(floats) == std::size(doubles));
  const auto file = TempDir() / "Extremes.json";
  {
    // This engine ends with the block, so the values checked later can come only from the file.
    sky::Engine engine;
    for (std::size_t i = 0; i < std::size(floats); ++i) {
      auto& object = engine.CreateObject("N" + std::to_string(i));
      object.SetLocalPosition({floats[i], -floats[i], 0});
      auto* e = object.AddComponent<AssetTestEverything>();
      e->m_Speed = floats[i];
      e->m_Precise = doubles[i];
      e->m_Tint = {floats[i], 0, 0, floats[i]};
    }
    ASSERT_TRUE(sky::SceneFile::WriteText(
        file.string(), sky::SceneFile::ToText(sky::SceneFile::WriteScene(engine))));
  }
  const auto baked = sky::Authoring::Bake(file.string());
  ASSERT_TRUE(baked) << baked.Error().message;
  // The text after the first bake, which the second bake at the end must reproduce exactly.
  const std::string text = ReadFile(file);
  EXPECT_TRUE(sky::Authoring::Validate(file.string()).empty());

  sky::Engine engine;
  auto loaded = sky::SceneFile::Load(engine, file.string());
  ASSERT_TRUE(loaded) << loaded.Error().ToString();
  for (std::size_t i = 0; i < std::size(floats); ++i) {
    SCOPED_TRACE(i);
    const sky::SceneObject* object = engine.FindByPath("N" + std::to_string(i));
    ASSERT_TRUE(object);
    const auto* e = object->GetComponent<AssetTestEverything>();
    EXPECT_TRUE(SameBits(e->m_Speed, floats[i])) << e->m_Speed;
    EXPECT_TRUE(SameBits(e->m_Precise, doubles[i])) << e->m_Precise;
    EXPECT_TRUE(SameBits(e->m_Tint.a, floats[i])) << e->m_Tint.a;
    EXPECT_TRUE(SameBits(object->LocalPosition().x, floats[i]));
    EXPECT_TRUE(SameBits(object->LocalPosition().y, -floats[i]));
  }
  ASSERT_TRUE(sky::Authoring::Bake(file.string()));
  EXPECT_EQ(ReadFile(file), text);
}

TEST_F(AssetFilesTest, ValidateChecksScenesTemplatesAndAssetsWithoutRunningThem) {
  EXPECT_TRUE(sky::Authoring::Validate(FixturesDir() + "/templates/AssetTestTurret.json").empty());
  const auto errors = sky::Authoring::Validate(FixturesDir() + "/malformed/bad_enum.json");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].path, "/objects/1/components/0/fields/m_Mood");
  EXPECT_EQ(AssetTestProbe::created, 0);

  // The folder makes this a template: Extremes.json above holds eleven roots outside such a folder
  // and validates as a scene.
  WriteFile(TempDir() / "templates/Two.json",
            R"({"objects": [{"id": 1, "name": "A"}, {"id": 2, "name": "B"}]})");
  WriteFile(TempDir() / "Asset.json",
            R"({"type": "AssetTestConfig", "fields": {"m_Gravity": []}})");
  WriteFile(TempDir() / "Other.json", R"({"hello": 1})");
  EXPECT_EQ(sky::Authoring::Validate((TempDir() / "templates/Two.json").string()).at(0).message,
            "a template holds exactly one root object, this one holds 2");
  EXPECT_EQ(
      sky::Authoring::Validate((TempDir() / "Asset.json").string()).at(0).ToString(),
      (TempDir() / "Asset.json").string() + ": /fields/m_Gravity: expected a number, got an array");
  EXPECT_EQ(sky::Authoring::Validate((TempDir() / "Other.json").string()).at(0).message,
            "not a scene, template or asset file (no \"objects\" or \"type\")");
  // Validate must not leave the authoring state switched on for whatever runs next.
  EXPECT_FALSE(sky::Authoring::IsAuthoring());
}

}  // namespace
