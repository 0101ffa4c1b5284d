/*
 * Checks the hub and the services around it: the haptics gate, the filling of references, the
 * debug shortcuts, the scene reload, the ads switch, the start of the publisher SDKs and the
 * installation of the whole framework. The hub tests put a recording haptics backend in place and
 * read back what reached it. The Orlimo tests use a bare engine and the local SDKs, which list the
 * calls they get and answer some frames later, so frames have to run before a reply can be
 * expected.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/DataPath.h"
#include "engine/platform/PlatformSystem.h"
#include "framework/AdsMediation.h"
#include "framework/FrameworkSetup.h"
#include "framework/HapticManager.h"
#include "framework/Orlimo.h"
#include "tests/engine/core/DevelopmentBuildScope.h"
#include "tests/framework/FrameworkScene.h"

namespace {

using framework_test::FrameworkScene;

// Adds a haptics backend that records requests to the shared scene, so tests can see what got past
// the manager.
class ManagersHubTest : public FrameworkScene {
 protected:
  void SetUp() override {
    FrameworkScene::SetUp();
    auto recording = std::make_unique<sky::RecordingHaptics>();
    // The pointer is taken before the move, because the platform owns the backend afterwards and
    // the unique_ptr is empty.
    haptics = recording.get();
    sky::Platform::System().SetHaptics(std::move(recording));
  }
  sky::RecordingHaptics* haptics = nullptr;
};

// One combination of the hub's switch and the player's stored setting, with the outcome expected
// for it.
struct HapticGate {
  // Becomes part of the test name, so it has to be unique and made of letters, digits or
  // underscores.
  const char* name;
  bool hubSwitch;
  int storedVibration;  // -1: absent
  bool plays;
};

class HapticGateTest : public ManagersHubTest, public testing::WithParamInterface<HapticGate> {};

TEST_P(HapticGateTest, PlaysOnlyWhenTheHubAndThePlayerAllowIt) {
  const HapticGate gate = GetParam();
  BuildScene();
  hub->IsHapticEnabled = gate.hubSwitch;
  // An absent key stays unwritten instead of being stored as -1, so that the manager's own default
  // applies, which lets haptics play.
  if (gate.storedVibration >= 0)
    sky::SettingsStore::Current().SetInt("IsVibrationOn", gate.storedVibration);
  auto* manager = engine.CreateObject("Haptics").AddComponent<HapticManager>();
  manager->Haptic(HapticTypes::Warning, true, false);
  if (gate.plays) {
    ASSERT_EQ(haptics->played.size(), 1u);
    // The two flags have to arrive in the order they were passed in, true and then false.
    EXPECT_EQ(haptics->played[0], (sky::HapticRequest{sky::HapticKind::Warning, true, false, -1}));
  } else {
    EXPECT_TRUE(haptics->played.empty());
  }
  // A blocked request is dropped without a log line.
  EXPECT_TRUE(log.Texts().empty());
}

// The first three rows keep the hub's switch on and vary the stored key. The last one turns that
// round, so a stored 1 alone is shown not to be enough.
INSTANTIATE_TEST_SUITE_P(Gates, HapticGateTest,
                         testing::Values(HapticGate{"VibrationKeyAbsent", true, -1, true},
                                         HapticGate{"VibrationOn", true, 1, true},
                                         HapticGate{"VibrationOff", true, 0, false},
                                         HapticGate{"HubSwitchOff", false, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ManagersHubTest, LegacyFormConvertsItsTypeAndAsksForControllerRumble) {
  BuildScene();
  hub->IsHapticEnabled = true;
  auto* manager = engine.CreateObject("Haptics").AddComponent<HapticManager>();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  // The old overload is marked deprecated and is called here on purpose, so the warning is
  // silenced for these two calls alone.
  manager->Haptic(LegacyHapticTypes::HeavyImpact);
  manager->Haptic(static_cast<LegacyHapticTypes>(9));
#pragma GCC diagnostic pop
  EXPECT_EQ(haptics->played,
            (std::vector<sky::HapticRequest>{{sky::HapticKind::HeavyImpact, false, true, -1},
                                             {sky::HapticKind::Success, false, true, -1}}));
  // This call is counted by the backend as a plain vibration and is therefore checked through the
  // counter.
  manager->DummyFunction();
  EXPECT_EQ(haptics->vibrations, 1);
}

// Without BuildScene() there is no hub. The haptics call asks for one, which creates the
// \"[Singleton] Managers\" object, and its haptics switch is off by default.
TEST_F(ManagersHubTest, WithoutAHubTheCreatedOneKeepsHapticsOff) {
  auto* manager = engine.CreateObject("Haptics").AddComponent<HapticManager>();
  manager->Haptic(HapticTypes::Success, false, false);
  EXPECT_TRUE(haptics->played.empty());
  EXPECT_NE(engine.FindObject("[Singleton] Managers"), nullptr);
}

TEST_F(ManagersHubTest, ResetFillsOnlyMissingReferencesFromItsOwnSubtree) {
  engine.BeginBatch();
  sky::SceneObject& hubObject = engine.CreateObject("Managers");
  hub = hubObject.AddComponent<Managers>();
  // The hub's only own haptics manager sits on an inactive child, which the search has to pass
  // over.
  sky::SceneObject& inactive = engine.CreateObject("Inactive", &hubObject);
  inactive.SetActive(false);
  inactive.AddComponent<HapticManager>();
  storage = engine.CreateObject("Storage", &hubObject).AddComponent<StorageManager>();
  flow = engine.CreateObject("Elsewhere").AddComponent<GameManager>();
  auto* authoredHaptics = engine.CreateObject("Haptics").AddComponent<HapticManager>();
  engine.EndBatch();

  hub->HapticManager = authoredHaptics;
  // Storage is a child and gets filled in; the flow is on a separate root object, so its slot
  // stays empty. The haptics reference is kept although it points outside the subtree, because it
  // was already set.
  hub->Reset();
  EXPECT_EQ(hub->Storage.Get(), storage);
  EXPECT_FALSE(hub->GameManager);  // not below the hub
  EXPECT_EQ(hub->HapticManager.Get(), authoredHaptics);
  hub->HapticManager.Reset();
  hub->Reset();
  EXPECT_FALSE(hub->HapticManager);  // the only one below is on an inactive object
}

// The hub's shortcuts obey the same two conditions as the flow's own debug step: the asset's
// switch and a development build.
TEST_F(ManagersHubTest, SimulateOperationsGoThroughTheDebugSwitch) {
  BuildScene();
  hub->SimulateLevelCompleted();
  EXPECT_TRUE(recorder->Take().empty());
  config->Debug.m_DebugMode = true;
  sky::Engine::SetDevelopmentBuild(false);  // a release build ignores the asset's switch
  hub->SimulateLevelCompleted();
  EXPECT_TRUE(recorder->Take().empty());
  sky::Engine::SetDevelopmentBuild(true);
  hub->SimulateLevelCompleted();
  // The three run back to back with no reset in between, so none of them depends on the state the
  // previous one left.
  hub->SimulateLevelFailedWithRevive();
  hub->SimulateLevelFailed();
  EXPECT_EQ(recorder->Take(),
            (std::vector<std::string>{"LevelCompleted", "LevelFailed", "LevelFailedNoContinue"}));
}

TEST_F(ManagersHubTest, ReloadSceneLoadsTheActiveSceneAgainAtFrameEnd) {
  // Counts the runs of the scene builder, which is how a reload shows up.
  int builds = 0;
  engine.RegisterScene("Main", [&](sky::Engine& e) {
    ++builds;
    e.CreateObject("Managers").AddComponent<Managers>();
  });
  ASSERT_TRUE(engine.LoadSceneNow("Main"));
  // This only files a request. The count is still 1 right after the call and reaches 2 when the
  // frame ends.
  Managers::Instance()->ReloadScene();
  EXPECT_EQ(builds, 1);
  engine.RunFrame(0.016f);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(engine.ActiveSceneName(), "Main");
}

TEST_F(ManagersHubTest, OpenPersistentPathAsksForTheDataFolderAsAFileUrl) {
  sky::SetDataPathOverride(testing::TempDir() + "skyramp-data");
  // No scene is built here; Instance() supplies the manager on demand.
  StorageManager::Instance()->OpenPersistentPath();
  const auto& urls = sky::Platform::System().OpenedUrls();
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0], "file://" + sky::DataPath());
  sky::SetDataPathOverride("");
}

TEST(AdsMediationTest, ToggleRaisesTheNewValueAndReleaseBuildsNeverUseDummies) {
  std::vector<bool> raised;
  // The event is static and the handler refers to a local vector, so the handler has to be removed
  // before this test returns.
  const sky::Connection c = AdsMediation::OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent.Add(
      [&](bool v) { raised.push_back(v); });
  AdsMediation ads;
  const DevelopmentBuildScope release(false);
  // The event carries the switch itself, not the resulting answer: it reports true here while
  // GetUseDummyAdsOnDevice() stays false in a release build. The second toggle reports false and
  // the later setter true.
  ads.ToggleForceUseDummyAdsOnDevice();
  EXPECT_FALSE(ads.GetUseDummyAdsOnDevice());
  ads.ToggleForceUseDummyAdsOnDevice();
  sky::Engine::SetDevelopmentBuild(true);
  ads.SetForceUseDummyAdsOnDevice(true);
  EXPECT_TRUE(ads.GetUseDummyAdsOnDevice());
  AdsMediation::OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent.Remove(c);
  EXPECT_EQ(raised, (std::vector<bool>{true, false, true}));
}

// Runs without the framework scene, so the one object of interest is the one that the installation
// brings in.
class OrlimoTest : public testing::Test {
 protected:
  void SetUp() override {
    // Comes before any scene is loaded, since the first load is what brings the object into being.
    Orlimo::InstallOn(engine);
    engine.RegisterScene("Main", [](sky::Engine& e) { e.CreateObject("Level"); });
  }
  // Counts by name over the whole engine, so a second copy would show as 2. Each comparison adds 0
  // or 1.
  int CountNamed(const std::string& name) {
    int count = 0;
    engine.ForEachObject([&](sky::SceneObject& o) { count += o.Name() == name; });
    return count;
  }
  // The casts are unchecked and rely on the local SDKs being the ones in place.
  sky::LocalAdsSdk& Ads() { return static_cast<sky::LocalAdsSdk&>(sky::Platform::Ads()); }
  sky::LocalSocialSdk& Social() {
    return static_cast<sky::LocalSocialSdk&>(sky::Platform::Social());
  }

  sky::Engine engine;
  sky::LogCapture log;
};

TEST_F(OrlimoTest, StartsOnceAfterTheFirstSceneAndSurvivesReloads) {
  ASSERT_TRUE(engine.LoadSceneNow("Main"));
  EXPECT_EQ(CountNamed("Orlimo"), 1);
  // One frame more than a reply takes, because the object makes its calls in a frame and not while
  // the scene loads.
  engine.RunFrames(sky::PlatformSystem::kSdkReplyFrames + 1, 0.016f);
  // The key has to be handed over before Initialize; the last entry marks the reply.
  EXPECT_EQ(Ads().Calls(), (std::vector<std::string>{"SetSdkKey", "Initialize", "Initialized"}));
  EXPECT_TRUE(Ads().KeyEquals(sky::AdsSdkKey()));
  EXPECT_EQ(Social().Calls(),
            (std::vector<std::string>{"Initialize", "Initialized", "ActivateApp"}));
  EXPECT_EQ(log.Texts(sky::LogLevel::Info),
            (std::vector<std::string>{"[Orlimo] Ads mediation SDK is initialized.",
                                      "[Orlimo] Social SDK is initialized."}));
  for (const auto& line : log.Texts())
    EXPECT_EQ(line.find(sky::AdsSdkKey()), std::string::npos);  // the key is never logged

  // The object outlives the second load, so neither a new copy nor a new start follows.
  ASSERT_TRUE(engine.LoadSceneNow("Main"));
  engine.RunFrame(0.016f);
  EXPECT_EQ(CountNamed("Orlimo"), 1);
  EXPECT_EQ(Ads().Calls().size(), 3u);  // started once
}

TEST_F(OrlimoTest, AuthoredDuplicateRemovesItselfAtOnceWithAWarning) {
  ASSERT_TRUE(engine.LoadSceneNow("Main"));
  engine.RegisterScene("WithItsOwn", [](sky::Engine& e) {
    e.CreateObject("Orlimo").AddComponent<Orlimo>();
    e.CreateObject("Level");
  });
  // Drops the lines of the first load, so the warning can be compared as the full list.
  log.Clear();
  ASSERT_TRUE(engine.LoadSceneNow("WithItsOwn"));
  EXPECT_EQ(CountNamed("Orlimo"), 1);  // gone before any frame ran
  // The one left is marked to survive scene loads, so later loads find it still there.
  EXPECT_TRUE(engine.FindObject("Orlimo")->SurvivesSceneLoad());
  EXPECT_EQ(log.Texts(sky::LogLevel::Warning),
            (std::vector<std::string>{"Instance of Orlimo already exists!"}));
}

TEST_F(OrlimoTest, SocialSdkUntouchedWhenSwitchedOff) {
  ASSERT_TRUE(engine.LoadSceneNow("Main"));
  // Takes effect because the SDKs are not started until the first frame runs.
  Orlimo::_instance->_alsoInitializeSocialSDK = false;
  engine.RunFrames(sky::PlatformSystem::kSdkReplyFrames + 1, 0.016f);
  EXPECT_TRUE(Social().Calls().empty());
  EXPECT_EQ(Ads().Calls().size(), 3u);
}

TEST_F(OrlimoTest, SocialSdkAlreadyUpIsOnlyToldOfTheActivation) {
  Social().Initialize([] {});
  // The request is made directly here, so the reply needs no extra frame.
  engine.RunFrames(sky::PlatformSystem::kSdkReplyFrames, 0.016f);
  ASSERT_TRUE(Social().IsInitialized());
  ASSERT_TRUE(engine.LoadSceneNow("Main"));
  engine.RunFrames(sky::PlatformSystem::kSdkReplyFrames + 1, 0.016f);
  // The single Initialize is the one made above. Orlimo adds only the activation, and its log line
  // is absent because that reports an initialization of its own.
  EXPECT_EQ(Social().Calls(),
            (std::vector<std::string>{"Initialize", "Initialized", "ActivateApp"}));
  EXPECT_FALSE(log.Contains("[Orlimo] Social SDK is initialized."));
}

}  // namespace

namespace {

TEST(FrameworkSetupTest, OpensTheStoreInTheDataFolderAndStartsThePublisherOnce) {
  // The process id keeps test runs that go on side by side from sharing a folder.
  const std::string folder = testing::TempDir() + "skyramp-setup-" + std::to_string(getpid());
  {
    sky::Engine engine;
    InstallFramework(engine, folder);
    // The storage manager counts the launch when it is created, which puts a value into the file
    // to look for later.
    engine.RegisterScene(
        "Main", [](sky::Engine& e) { e.CreateObject("Storage").AddComponent<StorageManager>(); });
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    EXPECT_EQ(sky::SettingsStore::Current().Path(), folder + "/settings.sqlite");
    EXPECT_NE(engine.FindObject("Orlimo"), nullptr);
  }
  // The open store has to be let go after the engine is gone and before the folder is opened
  // again, so that the count below is read from the file.
  sky::SettingsStore::ResetCurrent();
  // The next run finds the launch counted in the file.
  EXPECT_EQ(sky::SettingsStore::OpenFolder(folder)->GetInt("GameLaunchCount"), 1);
  std::filesystem::remove_all(folder);
}

}  // namespace
