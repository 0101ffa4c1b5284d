// The run cycle's controls over the managers and the game screens: the revive by rewarded
// video, the pause, and the haptics that presses and a completed level give.
#include <gtest/gtest.h>

#include <climits>

#include "engine/platform/PlatformSystem.h"
#include "framework/HapticManager.h"
#include "gameplay/HapticFeedback.h"
#include "gameplay/PauseController.h"
#include "gameplay/RewardedRevive.h"
#include "tests/ui/ScreensScene.h"

namespace {

using Events = std::vector<std::string>;

// Drives the revive through the button's own click and simulated time: a test presses, lets frames
// run until the ad service answers, then reads the flow state, the stored counts and the recorded
// events.
class RunCycleControls : public screens_test::ScreensScene {
 protected:
  // The downcast is unchecked, so it holds only while the platform's ad service is the local one.
  sky::LocalAdsSdk& Ads() { return static_cast<sky::LocalAdsSdk&>(sky::Platform::Ads()); }

  // The revive screen open with its countdown running and the video offer bound to its button.
  RewardedRevive& OpenReviveWithOffer() {
    BuildScene();
    Ads().SetSdkKey(sky::AdsSdkKey());
    Ads().Initialize();
    auto* offer = revive->Object().AddComponent<RewardedRevive>();
    offer->m_Screen = revive;
    // The handler keeps a raw pointer to the component, so the button must not be clicked once
    // that component is gone.
    revive->m_Revive->OnClick.AddPersistent([offer] { offer->AskForVideo(); });
    flow->StartGame();
    flow->GameOver(false);
    Run(1.05f);
    EXPECT_TRUE(IsOpen("Screen_LevelFailedwithRevive"));
    Run(2.1f);  // "No Thanks Button" shows after two seconds
    EXPECT_TRUE(revive->m_NoThanks->Object().IsActiveSelf());
    // Drops the events of the start and the failure, so a test compares only what its own steps
    // raise.
    recorder->Take();
    return *offer;
  }
  // The part of the ten-second countdown still left: 0.1 s of running takes 0.01 off it.
  float Fill() const { return revive->m_RVCircle->fillAmount; }
};

TEST_F(RunCycleControls, AWatchedVideoContinuesTheLevelOnce) {
  RewardedRevive& offer = OpenReviveWithOffer();
  const float fill = Fill();
  revive->m_Revive->Click();
  revive->m_Revive->Click();  // a second press while the video shows asks nothing more
  EXPECT_TRUE(offer.IsWaitingForVideo());
  EXPECT_EQ(Ads().Calls().back(), "ShowRewardedVideo");
  // Short enough to end before the answer arrives, so the held countdown can be seen; the 0.1 s
  // after it brings the answer.
  Run(0.02f);
  EXPECT_FLOAT_EQ(Fill(), fill);  // the countdown holds while the video shows
  Run(0.1f);
  EXPECT_EQ(recorder->Take(), (Events{"LevelContinue"}));
  EXPECT_FALSE(IsOpen("Screen_LevelFailedwithRevive"));
  EXPECT_EQ(flow->GameState, eGameState::Playing);
  EXPECT_EQ(flow->CurrContinueAmount, 1);
  EXPECT_EQ(storage->GetTotalVideosWatched(), 1);
  // Longer than what was left of the countdown, so one still running behind the closed screen
  // would raise the event here.
  Run(10);
  EXPECT_EQ(Count("LevelFailedNoContinue"), 0);
}

TEST_F(RunCycleControls, AWatchedVideoCountHoldsAtTheLargestInt) {
  OpenReviveWithOffer();
  // One more video would overflow a signed int, so the count has to stay put while the continue is
  // still granted.
  storage->SetTotalVideosWatched(INT_MAX);
  revive->m_Revive->Click();
  Run(0.1f);
  EXPECT_EQ(flow->CurrContinueAmount, 1);
  EXPECT_EQ(storage->GetTotalVideosWatched(), INT_MAX);
}

TEST_F(RunCycleControls, ARefusedVideoResumesTheCountdownWhereItStood) {
  OpenReviveWithOffer();
  Ads().SetRewardedAnswer(sky::RewardedResult::Refused);
  const float fill = Fill();
  revive->m_Revive->Click();
  Run(0.1f);
  EXPECT_TRUE(IsOpen("Screen_LevelFailedwithRevive"));
  EXPECT_TRUE(recorder->Take().empty());
  EXPECT_LT(Fill(), fill);
  // The 0.1 s run costs at most 0.01 of the fill, and another 0.01 is left as tolerance.
  EXPECT_GT(Fill(), fill - 0.1f / 10 - 0.01f);  // only the time since the answer has run
  Run(7.6f);                                    // 9.8 s of countdown, less the held frames
  EXPECT_EQ(Count("LevelFailedNoContinue"), 0);
  // About 2.1 + 0.1 + 7.6 = 9.8 s have passed since the screen opened, just short of ten. These
  // 0.4 s make 10.2, which is past the end even with the held frames taken off.
  Run(0.4f);
  EXPECT_EQ(Count("LevelFailedNoContinue"), 1);
  EXPECT_EQ(storage->GetTotalVideosWatched(), 0);
}

TEST_F(RunCycleControls, AnAnswerAfterTheLevelEndedChangesNothing) {
  OpenReviveWithOffer();
  revive->m_Revive->Click();
  // Ends the level while the request is still open. The answer comes during the next run and must
  // not turn the final failure into a continue.
  revive->m_NoThanks->Click();  // visible after two seconds; pressed while the video shows
  Run(0.1f);
  EXPECT_EQ(recorder->Take(), (Events{"LevelFailedNoContinue"}));
  EXPECT_EQ(flow->CurrContinueAmount, 0);
}

// Adds a pause controller with a hidden overlay to the screens scene. The overlay starts inactive,
// so finding it active shows that a pause reached it.
class PauseScene : public screens_test::ScreensScene {
 protected:
  void SetUp() override {
    ScreensScene::SetUp();
    BuildScene();
    overlay = &engine.CreateObject("Pause Overlay");
    overlay->SetActive(false);
    pause = engine.CreateObject("Pause").AddComponent<PauseController>();
    pause->m_PauseOverlay = overlay;
    // Takes the new controller through its first engine tick before a test uses it.
    engine.RunFrame(1.0f / 60);
  }
  PauseController* pause = nullptr;
  sky::SceneObject* overlay = nullptr;
};

TEST_F(PauseScene, ALevelInPlayPausesAndResumesExactly) {
  recorder->Take();
  flow->StartGame();
  // A scale other than 1 tells a resume that restores what it found from one that simply writes 1.
  sky::Time::SetTimeScale(0.5f);
  pause->Pause();
  EXPECT_EQ(flow->GameState, eGameState::Paused);
  EXPECT_TRUE(pause->IsPaused());
  EXPECT_FLOAT_EQ(sky::Time::TimeScale(), 0);
  EXPECT_TRUE(overlay->IsActiveSelf());
  const double before = sky::Time::Now();
  // Frames still run here, but at scale 0 they add nothing to the game time.
  Run(1);
  EXPECT_DOUBLE_EQ(sky::Time::Now(), before);
  // The scale is 0 by now. Were it saved again as the one to restore, the resume below would leave
  // the game frozen.
  pause->Pause();  // pausing again changes nothing
  pause->Resume();
  EXPECT_EQ(flow->GameState, eGameState::Playing);
  EXPECT_FLOAT_EQ(sky::Time::TimeScale(), 0.5f);
  EXPECT_FALSE(overlay->IsActiveSelf());
  EXPECT_EQ(recorder->Take(), (Events{"LevelStarted", "GamePause", "GameUnPause"}));
}

TEST_F(PauseScene, OnlyALevelInPlayPauses) {
  for (eGameState state : {eGameState::Idle, eGameState::GamePreOver, eGameState::Finished}) {
    // Writes the state directly, so no transition of the manager runs and only the state itself
    // decides whether a pause is allowed.
    flow->GameState = state;
    pause->Pause();
    flow->PauseGame();  // the manager's own pause in another state holds nothing either
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_FLOAT_EQ(sky::Time::TimeScale(), 1);
    EXPECT_FALSE(overlay->IsActiveSelf());
  }
  // No pause was taken, so there is nothing to resume and no event may be raised.
  pause->Resume();
  EXPECT_EQ(Count("GameUnPause"), 0);
}

TEST_F(PauseScene, LosingTheFocusPausesAndRegainingItDoesNotResume) {
  flow->StartGame();
  sky::PlatformSystem& platform = sky::Platform::System();
  platform.SetFocused(false);
  EXPECT_TRUE(pause->IsPaused());
  // Regaining the focus leaves the pause in place; it takes an explicit resume to end it.
  platform.SetFocused(true);
  EXPECT_TRUE(pause->IsPaused());
  pause->Resume();
  EXPECT_FALSE(pause->IsPaused());
}

TEST_F(PauseScene, ARemovedPauseLeavesTheGameRunning) {
  flow->StartGame();
  pause->Pause();
  // The time scale is global and outlives the component, so a controller removed during its pause
  // has to give the scale back.
  engine.Destroy(pause->Object());
  engine.RunFrame(1.0f / 60);
  EXPECT_FLOAT_EQ(sky::Time::TimeScale(), 1);
}

// Replaces the platform's haptics with a recorder and wires the manager and the feedback component
// to the scene, so tests read which kinds were asked for.
class HapticScene : public screens_test::ScreensScene {
 protected:
  void SetUp() override {
    ScreensScene::SetUp();
    BuildScene();
    auto recording = std::make_unique<sky::RecordingHaptics>();
    // The raw pointer is taken before the move hands ownership to the platform; it is valid only
    // as long as the platform keeps this recorder.
    haptics = recording.get();
    sky::Platform::System().SetHaptics(std::move(recording));
    Managers* hub = Managers::Instance();
    hub->IsHapticEnabled = true;
    hub->HapticManager = hub->Object().AddComponent<HapticManager>();
    engine.CreateObject("Feedback").AddComponent<HapticFeedback>();
    engine.RunFrame(1.0f / 60);
  }
  // Empties the record as it reads it, so each call returns the kinds played since the one before,
  // in order.
  std::vector<sky::HapticKind> Played() {
    std::vector<sky::HapticKind> out;
    for (const sky::HapticRequest& r : haptics->played) out.push_back(r.kind);
    haptics->played.clear();
    return out;
  }
  sky::RecordingHaptics* haptics = nullptr;
};

TEST_F(HapticScene, PressesAndACompletedLevelPlayUnlessVibrationIsOff) {
  menus->OpenMenuScreen("Screen_Welcome");
  sky::Button& start = *welcome->m_TapToStart;
  start.OnPointerDown({});
  flow->LevelCompleted();
  EXPECT_EQ(Played(),
            (std::vector<sky::HapticKind>{sky::HapticKind::Selection, sky::HapticKind::Success}));
  start.SetInteractable(false);
  start.OnPointerDown({});  // a press on a disabled button is none
  EXPECT_TRUE(Played().empty());
  start.SetInteractable(true);
  // The button is interactable again, so the silence that follows comes from the vibration
  // setting.
  storage->SetIsVibrationOn(false);
  start.OnPointerDown({});
  flow->LevelCompleted();
  EXPECT_TRUE(Played().empty());
}

}  // namespace
