/*
 * Checks the game configuration: its defaults, the debug switches that depend on build type and
 * master switch, the resolution table, the debug tools placed at start, and the lookup of the
 * single instance. The fixture puts a fresh configuration in the resource store for each test, and
 * code under test finds it there through GameConfig::Instance. Store, settings, asset root and
 * cached instance are global, so they are reset around every test. The last test drops the
 * fixture's configuration and loads the shipped files in its place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/JsonAssetProvider.h"
#include "engine/assets/JsonAssets.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Templates.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Input.h"
#include "framework/GameConfig.h"
#include "framework/GameManager.h"
#include "framework/Managers.h"
#include "framework/MenuManager.h"
#include "framework/MenuScreensRefs.h"
#include "framework/StorageManager.h"
#include "tests/engine/core/DevelopmentBuildScope.h"

namespace {

using Resolution = ResolutionsData::ResolutionData;

class GameConfigTest : public testing::Test {
 protected:
  void SetUp() override {
    sky::SettingsStore::ResetCurrent();
    sky::ResourceStore::Get().Clear();
    sky::ResourceStore::Get().SetProvider(nullptr);
    // The cached instance has to go together with the store's contents, or Instance could still
    // answer with the previous test's object.
    GameConfig::ResetInstance();
    config = static_cast<GameConfig*>(
        &sky::ResourceStore::Get().Add("GameConfig", std::make_unique<GameConfig>()));
  }
  void TearDown() override {
    sky::ResourceStore::Get().Clear();
    sky::ResourceStore::Get().SetProvider(nullptr);
    GameConfig::ResetInstance();
    // One test points the asset root at a temporary folder and places templates from it; neither
    // the root nor the cached templates may carry over.
    sky::AssetPaths::ResetRoot();
    sky::Templates::ClearCache();
    sky::SettingsStore::ResetCurrent();
  }

  // Debug mode needs a development build; each test that depends on it checks a release one too.
  DevelopmentBuildScope developmentBuild{true};
  sky::Engine engine;
  sky::LogCapture log;
  // Owned by the resource store, so the pointer is valid until the store is cleared.
  GameConfig* config = nullptr;
};

TEST_F(GameConfigTest, DefaultsAtConstruction) {
  // Built directly and not taken from the store, so the values seen are those of construction.
  const GameConfig fresh;
  EXPECT_TRUE(fresh.ResolutionsData.IsDebugEnabled);
  EXPECT_TRUE(fresh.ResolutionsData.m_ResolutionDatas.empty());
  EXPECT_EQ(fresh.Input.DragSensitivity, sky::Vec2(1, 1));
  EXPECT_FALSE(fresh.Menus.UseScreenSettings);
  EXPECT_EQ(fresh.Menus.TimeToShowNoThanks, 2.0f);
  EXPECT_EQ(fresh.Menus.TimeToAllowRevive, 10.0f);
  EXPECT_EQ(fresh.Debug.LowFPSValues, (std::pair<int, int>{0, 0}));
  EXPECT_FALSE(fresh.Debug.FPSCounterTemplate);
  EXPECT_TRUE(fresh.SoundParameters.MergeCheers.Clips.empty());
  const SFXData clip;
  EXPECT_EQ(clip.Volume, 0.5f);
  EXPECT_EQ(clip.Pitch, 1.0f);
}

TEST_F(GameConfigTest, DerivedSwitchesNeedADevelopmentBuildAndTheMasterSwitch) {
  DebugVariablesEditor& debug = config->Debug;
  debug.m_GodMode = debug.m_EmulateLowFPS = debug.m_ShowFPSCounter = true;
  // The setter stores its value even with the master switch off; it is the getter that holds it
  // back.
  debug.SetShowGameLoopButtons(true);
  EXPECT_TRUE(debug.m_ShowGameLoopButtons);
  // Reads the getters anew at every call, so the same five answers can be compared in each of the
  // three situations.
  auto all = [&] {
    return std::vector<bool>{debug.GetDebugMode(), debug.GetGodMode(), debug.GetEmulateLowFPS(),
                             debug.GetShowFPSCounter(), debug.GetShowGameLoopButtons()};
  };
  EXPECT_EQ(all(), std::vector<bool>(5, false));  // master switch off
  debug.m_DebugMode = true;
  EXPECT_EQ(all(), std::vector<bool>(5, true));
  sky::Engine::SetDevelopmentBuild(false);
  EXPECT_EQ(all(), std::vector<bool>(5, false));
}

TEST_F(GameConfigTest, ResolutionLookupMatchesEitherOrientationAndTakesTheFirst) {
  ResolutionsData& table = config->ResolutionsData;
  // Both rows fit 2340 x 1080, the first one turned and the second exactly. The first is returned,
  // so table order counts for more than orientation.
  table.m_ResolutionDatas = {{"Tall", 1080, 2340, 409.5f}, {"Again", 2340, 1080, 1}};
  const Resolution* found = table.GetResolutionData(2340, 1080);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Name, "Tall");
  EXPECT_EQ(found->NameLabel(), "1080, 2340, 409.5");
  EXPECT_EQ(found->ToString(), "Tall 1080, 2340, 409.5");
  EXPECT_EQ(table.GetResolutionData(1080, 1920), nullptr);
  sky::Input::Current().SetScreen(2340, 1080);
  EXPECT_EQ(table.GetResolutionData(), found);  // the main view's size
  EXPECT_TRUE(log.Texts().empty());             // outside debug mode the lookup is silent

  config->Debug.m_DebugMode = true;
  // Three lookups leave two messages: the match is logged as info, the first miss as an error, and
  // the second miss is silent because the table's own switch is off by then.
  table.GetResolutionData(1080, 2340);
  table.GetResolutionData(640, 480);
  table.IsDebugEnabled = false;
  table.GetResolutionData(640, 480);
  EXPECT_EQ(log.Texts(sky::LogLevel::Info),
            (std::vector<std::string>{"ResolutionData = Tall 1080, 2340, 409.5"}));
  EXPECT_EQ(log.Texts(sky::LogLevel::Error),
            (std::vector<std::string>{
                "ResolutionData for 640 480 not found. pls add this info to gameConfigV2 "
                "(ctrl+shift+t) \n NOTE: this info needs only for Editor mode"}));

  // Without clearing, the messages checked above would still be in the log and the test for
  // silence would fail.
  log.Clear();
  table.IsDebugEnabled = true;
  sky::Engine::SetDevelopmentBuild(false);  // a release build is silent whatever the asset says
  table.GetResolutionData(1080, 2340);
  table.GetResolutionData(640, 480);
  EXPECT_TRUE(log.Texts().empty());
}

TEST_F(GameConfigTest, WakeUpStepPlacesOnlyTheSwitchedOnTools) {
  namespace fs = std::filesystem;
  // Writes two templates of one object each, named after their file, so that finding an object by
  // name tells which template was placed.
  const fs::path root = fs::path(testing::TempDir()) / "skyramp-config-assets";
  fs::create_directories(root / "templates");
  for (const char* name : {"FpsCounter", "LoopButtons"})
    std::ofstream(root / "templates" / (std::string(name) + ".json"))
        << R"({"objects": [{"id": 1, "name": ")" << name << R"("}]})";
  sky::AssetPaths::SetRoot(root.string());

  DebugVariablesEditor& debug = config->Debug;
  debug.FPSCounterTemplate = sky::TemplateRef("FpsCounter");
  debug.GameLoopButtonsTemplate = sky::TemplateRef("LoopButtons");
  debug.m_ShowFPSCounter = true;
  debug.m_ShowGameLoopButtons = true;
  debug.InitOnGameManagerAwakeEvent();  // debug mode off: nothing
  // The fixture creates no objects, so a count of zero means that nothing was placed.
  EXPECT_EQ(engine.ObjectCount(), 0u);
  debug.m_DebugMode = true;
  sky::Engine::SetDevelopmentBuild(false);  // nor in a release build
  debug.InitOnGameManagerAwakeEvent();
  EXPECT_EQ(engine.ObjectCount(), 0u);

  sky::Engine::SetDevelopmentBuild(true);
  // With debug mode and a development build both given, the tools now differ in their own switch
  // alone, which shows that each is decided separately.
  debug.m_ShowGameLoopButtons = false;
  debug.InitOnGameManagerAwakeEvent();
  EXPECT_NE(engine.FindObject("FpsCounter"), nullptr);
  EXPECT_EQ(engine.FindObject("LoopButtons"), nullptr);
  EXPECT_TRUE(log.Texts().empty());
}

TEST_F(GameConfigTest, LowFrameRateSwitchHandlerRestoresSixtyUnlessEmulating) {
  sky::Time::SetTargetFrameRate(20);
  config->Debug.m_DebugMode = true;
  config->Debug.m_EmulateLowFPS = true;
  config->Debug.OnEmulateLowFPSChange();
  // While emulating, the handler leaves the rate as it was; 20 is the value set above, not one the
  // handler chose.
  EXPECT_EQ(sky::Time::TargetFrameRate(), 20);
  config->Debug.m_EmulateLowFPS = false;
  config->Debug.OnEmulateLowFPSChange();
  EXPECT_EQ(sky::Time::TargetFrameRate(), 60);

  // A release build never emulates.
  sky::Time::SetTargetFrameRate(20);
  // The field is on, but in a release build the derived switch is off, so the handler takes the
  // restoring branch and sets 60.
  config->Debug.m_EmulateLowFPS = true;
  sky::Engine::SetDevelopmentBuild(false);
  config->Debug.OnEmulateLowFPSChange();
  EXPECT_EQ(sky::Time::TargetFrameRate(), 60);
}

TEST_F(GameConfigTest, TwoAssetsLogOnceAndTheFirstIsUsed) {
  // Forgetting the cached instance forces a new lookup, which now finds two configurations.
  GameConfig::ResetInstance();
  sky::ResourceStore::Get().Add("Other", std::make_unique<GameConfig>());
  EXPECT_EQ(GameConfig::Instance(), config);
  // The second call must answer from the cache; another search would log the error again and break
  // the count of one.
  EXPECT_EQ(GameConfig::Instance(), config);
  EXPECT_EQ(log.Texts(sky::LogLevel::Error).size(), 1u);
}

// The shipped files: the configuration asset and the managers of the Main scene.
TEST_F(GameConfigTest, ShippedConfigurationAndMainSceneLoadWithTheirReferences) {
  // This destroys the fixture's configuration, so config must not be used from here on. The cached
  // instance is dropped with it, which makes the next call load the shipped asset.
  sky::ResourceStore::Get().Clear();
  GameConfig::ResetInstance();
  sky::InstallJsonAssets(engine);
  GameConfig* shipped = GameConfig::Instance();
  ASSERT_NE(shipped, nullptr);
  EXPECT_EQ(shipped->Menus.TimeToAllowRevive, 10.0f);
  // The screen is asked for on its side and the entry found is 1080 wide, so the shipped table
  // relies on matching either orientation.
  const Resolution* tall = shipped->ResolutionsData.GetResolutionData(2340, 1080);
  ASSERT_NE(tall, nullptr);
  EXPECT_EQ(tall->Width, 1080);

  ASSERT_TRUE(engine.LoadSceneNow("Main"));
  Managers* hub = Managers::Instance();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->Object().Name(), "Managers");
  EXPECT_EQ(hub->Storage.Get(), StorageManager::Instance());
  EXPECT_EQ(hub->GameManager.Get(), GameManager::Instance());
  EXPECT_TRUE(hub->HapticManager);
  ASSERT_NE(MenuManagerBase::Instance(), nullptr);
  EXPECT_TRUE(MenuManagerBase::Instance()->MenuScreensRefs);
  // SetUp reset the settings store, so this load counts as the first launch.
  EXPECT_EQ(StorageManager::Instance()->GetGameLaunchCount(), 1);
  // Searching backward from position 0 can match at the very start of the line alone, so this
  // asserts that no info line begins with that text.
  for (const auto& line : log.Texts(sky::LogLevel::Info))
    EXPECT_EQ(line.rfind("[Singleton] An instance", 0), std::string::npos) << line;
  EXPECT_TRUE(log.Texts(sky::LogLevel::Error).empty());
}

}  // namespace
