/*
 * Exercises the platform services reached through sky::Platform (ads, social, haptics, URLs,
 * focus, quit) and the data folder lookup. Tests that use those accessors create an Engine first,
 * because the services live and die with it. SDK calls do not answer at once: a reply is queued
 * and the main loop delivers it after kSdkReplyFrames frames, so a test makes its call, checks
 * that nothing has happened, runs frames and then checks the result. The local SDK classes record
 * their calls, which lets tests compare the whole order of events.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DataPath.h"
#include "engine/platform/PlatformSystem.h"

namespace {

using sky::Engine;
using sky::HapticKind;
using sky::HapticRequest;
using sky::PlatformSystem;

// Debug lines are captured only while this lives.
struct DebugLog {
  // The capture member is built before this body runs and destroyed after the destructor body, so
  // it is listening for the whole time Debug is on. The destructor sets Info whatever the level
  // was before.
  DebugLog() { sky::Log::SetMinimumLevel(sky::LogLevel::Debug); }
  ~DebugLog() { sky::Log::SetMinimumLevel(sky::LogLevel::Info); }
  sky::LogCapture capture;
};

TEST(AdsSdk, KeyIsABuildSettingOfTheRightShapeAndIsNeverLogged) {
  const std::string key = sky::AdsSdkKey();
  // An assertion rather than an expectation, because the search for leaked pieces below depends on
  // the length: a key under 12 characters would give no pieces and check nothing.
  ASSERT_EQ(key.size(), 86u);
  for (char c : key)
    EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_');

  Engine engine;
  DebugLog log;
  // The cast is unchecked, so it relies on the engine installing LocalAdsSdk by default.
  auto& ads = static_cast<sky::LocalAdsSdk&>(sky::Platform::Ads());
  ads.SetSdkKey(key);
  ads.Initialize();
  engine.RunFrames(5, 0.02f);
  EXPECT_TRUE(ads.KeyEquals(key));
  // With no captured lines the loop below would pass without having looked at anything.
  ASSERT_FALSE(log.capture.Lines().empty());
  // Pieces of 12 characters start at 0, 6, 12 and so on up to 72, since 78 + 12 exceeds 86.
  // Because neighbours overlap by half, any run of 17 or more key characters in a line contains at
  // least one whole piece.
  for (const std::string& line : log.capture.Texts()) {
    // Not the key, nor any sizeable piece of it.
    for (std::size_t at = 0; at + 12 <= key.size(); at += 6)
      EXPECT_EQ(line.find(key.substr(at, 12)), std::string::npos) << line;
  }
}

TEST(AdsSdk, InitialisedArrivesLaterOnTheMainLoopOnce) {
  Engine engine;
  sky::AdsSdk& ads = sky::Platform::Ads();
  ads.SetSdkKey(sky::AdsSdkKey());
  ads.Initialize();
  int notified = 0;
  ads.OnSdkInitialized.Add([&] { ++notified; });  // registered after the call, as the game does
  ads.Initialize();                               // a second start changes nothing
  EXPECT_FALSE(ads.IsInitialized());
  // Stops one frame short of the reply, so the single frame after it pins the delay exactly.
  engine.RunFrames(PlatformSystem::kSdkReplyFrames - 1, 0.02f);
  EXPECT_EQ(notified, 0);
  engine.RunFrame(0.02f);
  EXPECT_EQ(notified, 1);
  EXPECT_TRUE(ads.IsInitialized());
  // Extra frames would bring out a second reply if the repeated Initialize had queued one.
  engine.RunFrames(10, 0.02f);
  EXPECT_EQ(notified, 1);
  // The repeated Initialize is still recorded as a call, but only one Initialized follows.
  EXPECT_EQ(static_cast<sky::LocalAdsSdk&>(ads).Calls(),
            (std::vector<std::string>{"SetSdkKey", "Initialize", "Initialize", "Initialized"}));
}

TEST(AdsSdk, InitialisingWithoutAKeyWarns) {
  Engine engine;
  sky::LogCapture log;
  sky::Platform::Ads().Initialize();
  EXPECT_EQ(log.Texts(sky::LogLevel::Warning),
            (std::vector<std::string>{"Ads SDK: initialising without an SDK key."}));
}

TEST(SocialSdk, CompletionCallbackComesLaterAndActivationsAreCounted) {
  Engine engine;
  auto& social = static_cast<sky::LocalSocialSdk&>(sky::Platform::Social());
  EXPECT_FALSE(social.IsInitialized());
  bool done = false;
  // The callback calls back into the SDK. The expected list shows that Initialized is recorded
  // before the callback runs, so ActivateApp comes last.
  social.Initialize([&] {
    done = true;
    social.ActivateApp();
  });
  EXPECT_FALSE(done);
  engine.RunFrames(PlatformSystem::kSdkReplyFrames, 0.02f);
  EXPECT_TRUE(done);
  EXPECT_TRUE(social.IsInitialized());
  EXPECT_EQ(social.Activations(), 1);
  EXPECT_EQ(social.Calls(), (std::vector<std::string>{"Initialize", "Initialized", "ActivateApp"}));
}

TEST(Platform, ReplacedOrDestroyedSdksDropTheirPendingReplies) {
  bool called = false;
  {
    Engine engine;
    sky::Platform::Social().Initialize([&] { called = true; });
    auto& system = sky::Platform::System();
    // No frame has run since Initialize, so the first SDK is replaced while its reply is still
    // waiting.
    system.SetSocial(std::make_unique<sky::LocalSocialSdk>(system.Later()));
    // One frame more than the reply needs, so a reply that outlived its SDK would have set the
    // flag by now.
    engine.RunFrames(PlatformSystem::kSdkReplyFrames + 1, 0.02f);
    EXPECT_FALSE(called);
    EXPECT_FALSE(sky::Platform::Social().IsInitialized());
    sky::Platform::Ads().Initialize();
  }  // the engine goes with a reply still pending
  EXPECT_FALSE(called);
}

TEST(Haptics, WithoutAControllerEveryRequestIsADebugNoOp) {
  DebugLog log;
  sky::SdlHaptics haptics;
  haptics.Play({HapticKind::HeavyImpact, false, true, -1});
  haptics.Play({HapticKind::Success, true, false, -1});
  haptics.Play({HapticKind::None, true, true, -1});
  haptics.Vibrate();
  // Four calls leave three lines, so one request is dropped silently. Only the heavy impact is
  // logged by name; the other lines are the plain vibration message.
  EXPECT_EQ(log.capture.Texts(sky::LogLevel::Debug),
            (std::vector<std::string>{"Haptic 'heavy impact' not played: no game controller.",
                                      "Vibration not played: no game controller.",
                                      "Vibration not played: no game controller."}));
}

TEST(Haptics, RecordingBackendStandsInForTests) {
  Engine engine;
  auto recording = std::make_unique<sky::RecordingHaptics>();
  // Taken before the move, because the platform system owns the backend afterwards. The pointer
  // stays usable only while that backend is installed and the engine lives.
  sky::RecordingHaptics* haptics = recording.get();
  sky::Platform::System().SetHaptics(std::move(recording));
  sky::Platform::Haptics().Play({HapticKind::SoftImpact, false, true, -1});
  sky::Platform::Haptics().Vibrate();
  EXPECT_EQ(haptics->played,
            (std::vector<HapticRequest>{{HapticKind::SoftImpact, false, true, -1}}));
  EXPECT_EQ(haptics->vibrations, 1);
}

TEST(Platform, OpenUrlIsRecordedAndOnlyOpenedWhenAllowed) {
  Engine engine;
  DebugLog log;
  // Stops the test here if opening is on, since the next call could then really open the address
  // on the machine running it.
  ASSERT_FALSE(PlatformSystem::UrlOpeningAllowed());
  sky::Platform::OpenUrl("market://details?id=com.example.game");
  EXPECT_EQ(sky::Platform::System().OpenedUrls(),
            (std::vector<std::string>{"market://details?id=com.example.game"}));
  EXPECT_TRUE(log.capture.Contains(
      "URL not opened (opening is off): market://details?id=com.example.game"));
}

TEST(Platform, QuitAsksTheEngine) {
  Engine engine;
  EXPECT_FALSE(engine.QuitRequested());
  sky::Platform::Quit();
  EXPECT_TRUE(engine.QuitRequested());
}

TEST(DataPath, OverrideIsCreatedAndEndsWithASeparatorElseTheUserDataFolder) {
  const auto root =
      std::filesystem::temp_directory_path() / ("skyramp-datapath-" + std::to_string(::getpid()));
  // A folder left by an earlier process with the same id would make the is_directory check pass
  // without DataPath creating anything.
  std::filesystem::remove_all(root);
  sky::SetDataPathOverride((root / "given" / "deep").string());
  EXPECT_EQ(sky::DataPath(), (root / "given" / "deep").string() + "/");
  EXPECT_TRUE(std::filesystem::is_directory(root / "given" / "deep"));

  sky::SetDataPathOverride("");
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied because setenv may invalidate the pointer getenv returned. After this, only whether the
  // pointer was null still matters: an unset variable must be unset again, not set to an empty
  // value.
  const std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
  EXPECT_EQ(sky::DataPath(), (root / "xdg" / "skyramp" / "skyramp").string() + "/");
  if (old)
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  std::filesystem::remove_all(root);
}

}  // namespace

namespace {

// An initialised local ads SDK of a fresh engine.
sky::LocalAdsSdk& ReadyAds(Engine& engine) {
  auto& ads = static_cast<sky::LocalAdsSdk&>(sky::Platform::Ads());
  ads.SetSdkKey(sky::AdsSdkKey());
  ads.Initialize();
  // Exactly the frames the Initialized reply needs, so the SDK is up when the caller gets it.
  engine.RunFrames(PlatformSystem::kSdkReplyFrames, 0.02f);
  return ads;
}

}  // namespace

TEST(AdsSdk, RewardedVideoAnswersLaterWithTheChosenAnswer) {
  for (sky::RewardedResult chosen : {sky::RewardedResult::Rewarded, sky::RewardedResult::Refused}) {
    SCOPED_TRACE(sky::RewardedResultName(chosen));
    Engine engine;
    sky::LocalAdsSdk& ads = ReadyAds(engine);
    // Rewarded is not set explicitly, so the first pass also proves that it is the default answer.
    if (chosen == sky::RewardedResult::Refused) ads.SetRewardedAnswer(chosen);
    std::vector<sky::RewardedResult> answers;
    ads.ShowRewardedVideo([&](sky::RewardedResult r) { answers.push_back(r); });
    EXPECT_TRUE(ads.IsShowingRewardedVideo());
    engine.RunFrames(PlatformSystem::kSdkReplyFrames - 1, 0.02f);
    EXPECT_TRUE(answers.empty());  // never at once: the game must not wait for it
    // Runs past the due frame, so the one-element comparison also catches an answer given twice.
    engine.RunFrames(5, 0.02f);
    EXPECT_EQ(answers, std::vector<sky::RewardedResult>{chosen});
    EXPECT_FALSE(ads.IsShowingRewardedVideo());
  }
}

TEST(AdsSdk, ARewardedVideoIsRefusedBeforeTheSdkIsUpOrWhileOneShows) {
  Engine engine;
  sky::LogCapture log;
  auto& ads = static_cast<sky::LocalAdsSdk&>(sky::Platform::Ads());
  std::vector<std::string> answers;
  // Each callback keeps its own label by value and shares the answers list by reference, so the
  // list shows who was answered, how and in which order.
  auto record = [&](const char* who) {
    return [&answers, who](sky::RewardedResult r) {
      answers.push_back(std::string(who) + " " + sky::RewardedResultName(r));
    };
  };
  ads.ShowRewardedVideo(record("early"));
  engine.RunFrames(5, 0.02f);
  ReadyAds(engine);
  ads.ShowRewardedVideo(record("first"));
  // No frame runs between the two requests, so the first video is still showing. The second is
  // refused without disturbing the first, which still ends as rewarded.
  ads.ShowRewardedVideo(record("second"));
  engine.RunFrames(5, 0.02f);
  EXPECT_EQ(answers,
            (std::vector<std::string>{"early refused", "first rewarded", "second refused"}));
  EXPECT_EQ(log.Texts(sky::LogLevel::Warning),
            (std::vector<std::string>{"Ads SDK: rewarded video asked for before the SDK is up.",
                                      "Ads SDK: rewarded video asked for while one is showing."}));
}

TEST(Platform, FocusChangesAreRaisedOncePerChange) {
  Engine engine;
  PlatformSystem& platform = sky::Platform::System();
  std::vector<bool> seen;
  platform.OnFocusChanged.Add([&](bool focused) { seen.push_back(focused); });
  platform.SetFocused(true);  // already focused
  platform.SetFocused(false);
  platform.SetFocused(false);
  platform.SetFocused(true);
  // Four calls give two events: focus starts as true, so the first call changes nothing, and the
  // repeated false is dropped.
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}
