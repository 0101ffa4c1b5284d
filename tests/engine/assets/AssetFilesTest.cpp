/*
 * Runs the JSON asset code on real files: assets fetched through the resource store, singleton
 * lookup, scenes loaded by name, and a custom extension served by a registered loader. Tests that
 * need files write them below TempDir(), move the asset root there, load, and then compare the
 * typed object or the exact error text. The root, the store and its provider are shared by the
 * whole process, so a test depends on the fixture's SetUp for a clean start and must set the root
 * before it builds a provider.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetFile.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/FieldSet.h"
#include "engine/assets/JsonAssetProvider.h"
#include "engine/assets/JsonAssets.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/assets/AssetTestTypes.h"

namespace {

// The base fixture starts with the root at the checked-in fixtures and no provider, so a test here
// finds its files once UseFolder() has run.
class ResourceFiles : public AssetFilesTest {
 protected:
  // ResourcesFolder() is read when the provider is made, so the root has to be moved first;
  // swapped, the provider would look below the previous root.
  void UseFolder() {
    sky::AssetPaths::SetRoot(TempDir().string());
    sky::ResourceStore::Get().SetProvider(
        std::make_unique<sky::JsonAssetProvider>(sky::AssetPaths::ResourcesFolder()));
  }
  std::filesystem::path Resources() { return TempDir() / "Resources"; }
};

TEST_F(ResourceFiles, AssetsLoadByPathWithTheirFieldsAndNestedRecords) {
  UseFolder();
  WriteFile(TempDir() / "templates/Panel.json", R"({"objects": [{"id": 1, "name": "P"}]})");
  WriteFile(Resources() / "Sub/Config.json", R"({"type": "AssetTestConfig", "fields": {
    "m_Gravity": 2, "m_Clips": [{"name": "hit", "beats": [4]}], "m_Panel": "Panel"}})");
  auto* config = sky::ResourceStore::Get().Load<AssetTestConfig>("Sub/Config");
  ASSERT_TRUE(config);
  EXPECT_EQ(config->Name(), "Config");
  EXPECT_EQ(config->m_Gravity, 2.0f);
  ASSERT_EQ(config->m_Clips.size(), 1u);
  EXPECT_EQ(config->m_Clips[0].volume, 0.5f);  // left out: the code's default
  EXPECT_EQ(config->m_Clips[0].beats, std::vector<int>{4});
  EXPECT_EQ(config->m_Panel.Path(), "Panel");
  // Fields come out in registration order, and values the input left out are written too: volume
  // appears as 0.5 and the two unset references as null.
  EXPECT_EQ(sky::SceneFile::ToText(sky::AssetFile::Write(*config)), R"({
  "type": "AssetTestConfig",
  "fields": {
    "m_Gravity": 2.0,
    "m_Clips": [
      {
        "name": "hit",
        "volume": 0.5,
        "beats": [
          4
        ]
      }
    ],
    "m_Panel": "Panel",
    "m_Fallback": null,
    "m_Anchor": null
  }
}
)");
}

TEST_F(ResourceFiles, SingletonAssetFindsTheOneAssetAtTheRootSilently) {
  UseFolder();
  WriteFile(Resources() / "GameSettings.json", R"({"type": "AssetTestConfig"})");
  // Same type, but one folder down, so it must not count as a second candidate or cause the error
  // about more than one object.
  WriteFile(Resources() / "Deeper/Other.json", R"({"type": "AssetTestConfig"})");
  sky::LogCapture log;
  AssetTestConfig* config = AssetTestConfig::Instance();
  ASSERT_TRUE(config);
  EXPECT_EQ(config->Path(), "GameSettings");
  EXPECT_TRUE(log.Texts().empty());
  EXPECT_EQ(AssetTestConfig::Instance(), config);
}

TEST_F(ResourceFiles, SingletonAssetWithTwoAtTheRootTakesTheFirstAndSaysSoOnce) {
  UseFolder();
  WriteFile(Resources() / "B.json", R"({"type": "AssetTestConfig", "fields": {"m_Gravity": 2}})");
  // A is written after B yet has to win, so the choice cannot rest on creation order; the gravity
  // of 1 tells which file was picked.
  WriteFile(Resources() / "A.json", R"({"type": "AssetTestConfig", "fields": {"m_Gravity": 1}})");
  sky::LogCapture log;
  ASSERT_TRUE(AssetTestConfig::Instance());
  EXPECT_EQ(AssetTestConfig::Instance()->m_Gravity, 1.0f);
  // Instance() ran twice above, and the one-element list shows that the second call did not log
  // again.
  EXPECT_EQ(log.Texts(sky::LogLevel::Error),
            std::vector<std::string>{"[SingletonAsset] There is more than one object of type "
                                     "AssetTestConfig. The first one is chosen."});
}

TEST_F(ResourceFiles, ABadAssetFileIsOneErrorLineAndNoAsset) {
  UseFolder();
  const struct {
    const char* text;
    std::string line;
  } cases[] = {
      {R"({"type": "NoSuchAsset"})", "/type: unknown asset type 'NoSuchAsset'"},
      {R"({"type": "AssetTestConfig", "fields": {"m_Gravity": "high"}})",
       "/fields/m_Gravity: expected a number, got a string"},
      {R"({"type": "AssetTestConfig", "fields": {"m_Anchor": 3}})",
       "/fields/m_Anchor: references to scene objects are not allowed here"},
      {R"({"type": "AssetTestConfig", "fields": {"m_Fallback": "Bad"}})",
       "/fields/m_Fallback: the asset refers back to itself"},
      {R"({"type": "AssetTestConfig", "colour": 1})",
       "/colour: unknown key 'colour' (expected type, fields)"},
      {R"({"type": "AssetTestConfig", "fields": )", "parse error at line 1"},
  };
  for (const auto& c : cases) {
    // The cases share the name Bad, so anything the store kept from the previous one must go
    // before the new text is loaded.
    sky::ResourceStore::Get().Clear();
    WriteFile(Resources() / "Bad.json", c.text);
    sky::LogCapture log;
    EXPECT_EQ(sky::ResourceStore::Get().Load("Bad"), nullptr);
    const auto errors = log.Texts(sky::LogLevel::Error);
    ASSERT_FALSE(errors.empty()) << c.text;
    const std::string file = (Resources() / "Bad.json").string();
    // A parse error is matched by its prefix, so the parser may add detail after it. For the
    // self-reference just the first error is compared, and that one names the file without the
    // field. The remaining cases must log exactly one line.
    if (c.line.rfind("parse", 0) == 0)
      EXPECT_EQ(errors.front().rfind(file + ": " + c.line, 0), 0u) << errors.front();
    else if (c.line.find("refers back") != std::string::npos)
      EXPECT_EQ(errors.front(), file + ": the asset refers back to itself");
    else
      EXPECT_EQ(errors, std::vector<std::string>{file + ": " + c.line});
  }
}

// No file is written, so there is not even a Resources folder: the lookup has to end in null and
// one error.
TEST_F(ResourceFiles, NoAssetOfTheTypeGivesTheSingletonError) {
  UseFolder();
  sky::LogCapture log;
  EXPECT_EQ(AssetTestConfig::Instance(), nullptr);
  EXPECT_EQ(log.Texts(sky::LogLevel::Error),
            std::vector<std::string>{"[SingletonAsset] Something is wrong: can't find an object of "
                                     "type AssetTestConfig. Please place the asset in the "
                                     "Resources folder."});
}

TEST_F(AssetFilesTest, DerivedClassesGetBaseFieldsMethodsAndHooks) {
  const sky::FieldSet* set =
      sky::FieldRegistry::Of(sky::ComponentRegistry::Get().Of<AssetTestDerived>());
  ASSERT_TRUE(set);
  std::vector<std::string> names;
  for (const auto& f : set->Fields()) names.push_back(f.name);
  // Inherited entries come first, then the derived class's own. m_Hidden is declared in the base
  // class but registered by the derived one, so it is listed last.
  EXPECT_EQ(names, (std::vector<std::string>{"m_Level", "m_Table", "m_Extra", "m_Hidden"}));
  EXPECT_TRUE(set->HasDesignStep());

  // The key A appears twice on purpose: AfterLoad lets the later value win but keeps the first
  // position, so A 1, B 2, A 3 becomes A 3, B 2. The listener's target 1 is the id of the object
  // that holds it.
  const char* text = R"({"objects": [{"id": 1, "name": "D", "components": [
    {"type": "AssetTestDerived", "fields": {"m_Level": 4, "m_Hidden": 9,
      "m_Table": {"keyData": ["A", "B", "A"], "valueData": [1, 2, 3]}}},
    {"type": "AssetTestEverything", "fields": {"m_OnFire": [
      {"target": 1, "component": "AssetTestDerived", "method": "Bump"}]}}]}]})";
  sky::Engine engine;
  sky::Json document;
  ASSERT_TRUE(sky::SceneFile::ParseJson(text, "derived.json", document));
  auto built = sky::SceneFile::Build(engine, document, "derived.json");
  ASSERT_TRUE(built) << built.Error().ToString();
  sky::SceneObject* object = engine.FindByPath("D");
  auto* derived = object->GetComponent<AssetTestDerived>();
  EXPECT_EQ(derived->m_Level, 4);
  EXPECT_EQ(derived->m_Hidden, 9);
  EXPECT_EQ(derived->m_Table.entries,
            (std::vector<std::pair<std::string, int>>{{"A", 3}, {"B", 2}}));
  // Bump is registered on the base class and reached here by name through the derived type, taking
  // the level from 4 to 5.
  object->GetComponent<AssetTestEverything>()->m_OnFire.Invoke();
  EXPECT_EQ(derived->m_Level, 5);
  // A count of exactly 1 also shows that building the scene did not run the design step.
  set->RunDesignStep(set->FromTarget(derived));
  EXPECT_EQ(derived->steps, 1);

  // The save hook rebuilds the stored lists from the dictionary: repeats are gone.
  const std::string saved = sky::SceneFile::ToText(sky::SceneFile::WriteScene(engine));
  EXPECT_NE(saved.find(R"("keyData": [
                "A",
                "B"
              ])"),
            std::string::npos)
      << saved;
}

}  // namespace

namespace {

struct AssetTestBlob : sky::Asset {
  std::string file;
};

TEST_F(AssetFilesTest, ScenesLoadByNameAndOtherFilesThroughRegisteredLoaders) {
  sky::AssetPaths::SetRoot(TempDir().string());
  WriteFile(TempDir() / "scenes/Level.json",
            R"({"objects": [{"id": 1, "name": "Ramp", "tag": "Ramp",
                "components": [{"type": "AssetTestProbe"}]}]})");
  WriteFile(TempDir() / "scenes/Broken.json", R"({"objects": [{"id": 1}]})");
  WriteFile(TempDir() / "Resources/Audio/Click.blob", "bytes");
  // The loader table outlives the test, so the static keeps a repeated run in the same process
  // from registering twice. The lambda captures nothing and can therefore stay registered.
  static const bool registered =
      sky::JsonAssetProvider::AddFileLoader(".blob", [](const std::string& file) {
        auto blob = std::make_unique<AssetTestBlob>();
        blob->file = file;
        return blob;
      });
  ASSERT_TRUE(registered);

  sky::Engine engine;
  // SetUp left the store without a provider, so the Audio/Click load below depends on this call,
  // as the scene loads do.
  sky::InstallJsonAssets(engine);
  ASSERT_TRUE(engine.LoadSceneNow("Level"));
  EXPECT_EQ(engine.FindWithTag("Ramp").size(), 1u);
  EXPECT_EQ(AssetTestProbe::created, 1);

  sky::LogCapture log;
  EXPECT_FALSE(engine.LoadSceneNow("Broken"));
  EXPECT_EQ(log.Texts(sky::LogLevel::Error).at(0),
            (TempDir() / "scenes/Broken.json").string() +
                ": /objects/0/name: expected a string, got null");

  // The asset is asked for without its extension, while the loader receives the full file path,
  // which the blob keeps for this check.
  auto* blob = sky::ResourceStore::Get().Load<AssetTestBlob>("Audio/Click");
  ASSERT_TRUE(blob);
  EXPECT_EQ(blob->file, (TempDir() / "Resources/Audio/Click.blob").string());
}

}  // namespace
