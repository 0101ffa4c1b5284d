/*
 * Checks that saving and loading lose nothing and that the saved text is stable. Scenes are built
 * in code or taken from text, written with WriteScene and ToText, read back with ParseJson and
 * Build, and written again for a byte comparison. Separate tests apply the same demand to the
 * game's main scene and to thousands of pseudo-random rotations, whose rounded degrees are the
 * hardest value to keep stable. A final check looks for fields declared twice in the registry.
 */
#include <gtest/gtest.h>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/FieldSet.h"
#include "engine/assets/JsonAssetProvider.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Engine.h"
#include "tests/engine/assets/AssetTestTypes.h"

namespace {

using sky::SceneFile::Build;
using sky::SceneFile::ParseJson;
using sky::SceneFile::ToText;
using sky::SceneFile::WriteScene;

// Adds a resource provider over a temporary folder, so that asset fields have a real file to refer
// to.
class SceneFileRoundTrip : public AssetFilesTest {
 protected:
  void SetUp() override {
    AssetFilesTest::SetUp();
    WriteFile(TempDir() / "Resources/Config.json",
              R"({"type": "AssetTestConfig", "fields": {"m_Gravity": 1.5}})");
    // The provider's root is the Resources folder itself, which is why the tests load the asset as
    // plain "Config".
    sky::ResourceStore::Get().SetProvider(
        std::make_unique<sky::JsonAssetProvider>((TempDir() / "Resources").string()));
  }

  // Loads text into a fresh engine and saves it again.
  std::string Reload(const std::string& text) {
    // A new engine each time means that nothing but the text can carry state from one save to the
    // next.
    sky::Engine engine;
    sky::Json document;
    EXPECT_TRUE(ParseJson(text, "mem.json", document));
    auto built = Build(engine, document, "mem.json");
    EXPECT_TRUE(built) << (built ? "" : built.Error().ToString());
    return ToText(WriteScene(engine));
  }
};

TEST_F(SceneFileRoundTrip, EveryFieldKindSurvivesAndSaveLoadSaveIsByteIdentical) {
  std::string first;
  {
    // The inner scope destroys this engine before the text is reloaded; only the string outlives
    // it.
    sky::Engine engine;
    auto& root = engine.CreateObject("Root");
    root.SetTag("Ramp");
    root.SetLocalPosition({1.1f, -2.25f, 1e-3f});
    root.SetLocalEulerAngles({10, 200.5f, 33.333f});
    root.SetLocalScale({2, 2, 0.1f});
    auto& child = engine.CreateObject("Child", &root);
    child.SetActive(false);
    auto& other = engine.CreateObject("Other");
    other.AddComponent<AssetTestReceiver>();
    other.AddComponent<AssetTestEverything>();
    // With two components of one type on the object, a reference to this one must record which of
    // them is meant.
    auto* peer = other.AddComponent<AssetTestEverything>();  // the second of its kind
    peer->SetEnabled(false);

    auto* e = root.AddComponent<AssetTestEverything>();
    e->m_Flag = true;
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so the
    // plain negated literal would have a wider type.
    e->m_Count = -2147483647 - 1;
    e->m_Speed = 0.1f;
    e->m_Precise = 1.0 / 3.0;
    e->m_Label = "quote \" slash / tilde ~ ü";
    e->m_Mood = AssetTestMood::Angry;
    e->m_Drag = {0.3f, 7};
    e->m_Offset = {1e-7f, 123456.789f, -0.0f};
    // A pitch of 89.9 degrees lies close to gimbal lock, where Euler angles are least stable.
    e->m_Turn = sky::Math::FromEuler({89.9f, 45, 12.5f});
    e->m_Tint = {0.2f, 0.4f, 0.6f, 0.8f};
    e->m_Steps = {0.5f, 1.0f / 3.0f};
    e->m_Triple = {1, 2, 3};
    e->m_Range = {-4, 4};
    e->m_Clip = {"boom", 0.7f, {1, 2}};
    e->m_Clips = {{"a", 0.1f, {}}, {"b", 1, {3}}};
    // The names are deliberately not in alphabetical order, so a writer that sorted them would
    // fail the comparison below.
    e->m_Scores = {{"zeta", 1}, {"alpha", 2}};
    e->m_Target = &child;
    e->m_Peer = peer;
    e->m_Config = sky::ResourceStore::Get().Load<AssetTestConfig>("Config");
    ASSERT_TRUE(e->m_Config);
    e->m_Template = sky::TemplateRef("AssetTestTurret");
    first = ToText(WriteScene(engine));
  }
  const std::string second = Reload(first);
  EXPECT_EQ(first, second);
  // Compares the second save with a third, which would reveal a value that drifts a little on each
  // pass.
  EXPECT_EQ(second, Reload(second));

  sky::Engine engine;
  sky::Json document;
  ASSERT_TRUE(ParseJson(second, "mem.json", document));
  ASSERT_TRUE(Build(engine, document, "mem.json"));
  auto* root = engine.FindByPath("Root");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->Tag(), "Ramp");
  EXPECT_EQ(root->LocalPosition(), sky::Vec3(1.1f, -2.25f, 1e-3f));
  // Rotations are compared by angle, since they pass through rounded Euler degrees and the
  // quaternion's components need not match exactly.
  EXPECT_LT(sky::Math::Angle(root->LocalRotation(), sky::Math::FromEuler({10, 200.5f, 33.333f})),
            0.01f);
  auto* child = engine.FindByPath("Root/Child");
  ASSERT_TRUE(child);
  EXPECT_FALSE(child->IsActiveSelf());
  auto* e = root->GetComponent<AssetTestEverything>();
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->m_Flag);
  EXPECT_EQ(e->m_Count, -2147483647 - 1);
  EXPECT_EQ(e->m_Speed, 0.1f);
  EXPECT_EQ(e->m_Precise, 1.0 / 3.0);
  EXPECT_EQ(e->m_Label, "quote \" slash / tilde ~ ü");
  EXPECT_EQ(e->m_Mood, AssetTestMood::Angry);
  EXPECT_EQ(e->m_Drag, sky::Vec2(0.3f, 7));
  // The third component was set to -0.0f, while the value expected here is plain 0.
  EXPECT_EQ(e->m_Offset, sky::Vec3(1e-7f, 123456.789f, 0));
  EXPECT_LT(sky::Math::Angle(e->m_Turn, sky::Math::FromEuler({89.9f, 45, 12.5f})), 0.05f);
  EXPECT_EQ(e->m_Tint, (sky::Color{0.2f, 0.4f, 0.6f, 0.8f}));
  EXPECT_EQ(e->m_Steps, (std::vector<float>{0.5f, 1.0f / 3.0f}));
  EXPECT_EQ(e->m_Triple, (std::array<int, 3>{1, 2, 3}));
  EXPECT_EQ(e->m_Range, (std::pair<int, int>{-4, 4}));
  EXPECT_EQ(e->m_Clip.name, "boom");
  EXPECT_EQ(e->m_Clip.beats, (std::vector<int>{1, 2}));
  ASSERT_EQ(e->m_Clips.size(), 2u);
  EXPECT_EQ(e->m_Clips[1].volume, 1.0f);
  EXPECT_EQ(e->m_Scores, (std::vector<std::pair<std::string, int>>{{"zeta", 1}, {"alpha", 2}}));
  EXPECT_EQ(e->m_Target.Get(), child);
  auto* other = engine.FindByPath("Other");
  // Index 1 is the second component of the type. A reference saved without its position would
  // resolve to the first one, which is enabled, and fail the next check too.
  EXPECT_EQ(e->m_Peer.Get(), other->GetComponents<AssetTestEverything>().at(1));
  EXPECT_FALSE(e->m_Peer->IsEnabled());
  ASSERT_TRUE(e->m_Config);
  EXPECT_EQ(e->m_Config->m_Gravity, 1.5f);
  EXPECT_EQ(e->m_Template.Path(), "AssetTestTurret");
}

TEST_F(SceneFileRoundTrip, HandWrittenFileIsNormalisedOnceThenStable) {
  // Defaults left out, ids out of order, angles outside [0, 360).
  const std::string text = R"({"objects": [
    {"id": 40, "name": "A", "rotation": [-90, 370, 0.00049],
     "components": [{"type": "AssetTestEverything", "fields": {"m_Target": 7, "m_Speed": 3}}]},
    {"id": 7, "name": "B", "parent": 40, "rotation": [90, 30, 10]}
  ]})";
  const std::string once = Reload(text);
  EXPECT_EQ(once, Reload(once));
  // Ids are renumbered in save order: B had id 7 and is the second object, so A's reference to 7
  // has to become 2.
  EXPECT_NE(once.find("\"m_Target\": 2"), std::string::npos) << once;
}

TEST_F(SceneFileRoundTrip, MainSceneIsInItsSavedForm) {
  // The scene names the game's own resources (materials).
  sky::ResourceStore::Get().SetProvider(std::make_unique<sky::JsonAssetProvider>(
      std::string(SKYRAMP_SOURCE_DIR) + "/assets/Resources"));
  // The scene file must equal the writer's output byte for byte, so a hand edit that leaves out
  // the normal form fails here even if it loads correctly.
  const std::string main = ReadFile(std::string(SKYRAMP_SOURCE_DIR) + "/assets/scenes/Main.json");
  EXPECT_EQ(Reload(main), main);
}

}  // namespace

namespace {

// Rotations are stored as rounded Euler degrees; whatever rotation is saved, reading the text
// back and saving again must give the same text, gimbal lock included.
TEST(RotationText, SavedRotationsReadBackToTheSameText) {
  std::uint32_t seed = 7;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    // Dropping 8 bits leaves 24, which a float holds exactly. Dividing by 2^24 thus gives a value
    // from 0 up to but not including 1, with no rounding up to 1.
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  // Degrees remembered from reads in earlier tests could otherwise influence the text written
  // here.
  sky::ForgetReadRotations();
  sky::WriteContext ctx;
  sky::ReadContext read("rotation");
  for (int i = 0; i < 5000; ++i) {
    // Braced initialisation evaluates from left to right, so the three draws have a fixed order.
    // Pitch and yaw also take negative values and yaw spans two turns, to cover angles outside the
    // usual range.
    sky::Vec3 euler{next() * 360 - 180, next() * 720 - 360, next() * 360};
    // One round in five is moved to a pole: 0, 10, 20 get exactly 90 degrees, and 5, 15, 25 get
    // -89.99.
    if (i % 5 == 0) euler.x = (i % 10 == 0) ? 90.0f : -89.99f;  // at and near gimbal lock
    const sky::OrderedJson first = sky::WriteValue(sky::Math::FromEuler(euler), ctx);
    sky::Quat back;
    // The value goes through dump and parse, so the test covers the digits of the text and not
    // just the value in memory.
    ASSERT_TRUE(sky::ReadValue(sky::Json::parse(first.dump()), back, read));
    const sky::OrderedJson second = sky::WriteValue(back, ctx);
    ASSERT_EQ(first.dump(), second.dump()) << euler.x << " " << euler.y << " " << euler.z;
    EXPECT_LT(sky::Math::Angle(back, sky::Math::FromEuler(euler)), 0.01f);
    // Away from the poles the text is stable on its own, without the remembered degrees.
    if (std::abs(euler.x) < 80) {
      // With the memory cleared, the degrees must be recomputed from the quaternion alone. Pitches
      // of 80 degrees or more are left out of this stricter check.
      sky::ForgetReadRotations();
      ASSERT_EQ(sky::WriteValue(back, ctx).dump(), first.dump()) << euler.x << " " << euler.y;
    }
  }
}

}  // namespace

namespace {

// Calling front() in the message is fine with an empty list, because GoogleTest evaluates the
// streamed part only when the expectation fails.
TEST(FieldDeclarations, EveryClassDeclaresItsFieldsOnce) {
  EXPECT_TRUE(sky::FieldRegistry::Get().Duplicates().empty())
      << "declared twice: " << sky::FieldRegistry::Get().Duplicates().front();
}

}  // namespace
