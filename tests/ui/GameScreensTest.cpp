/*
 * Drives the menu screens of a test scene through clicks, direct calls and simulated time, then
 * checks which screens are open, the game state and the events raised. Every test calls BuildScene
 * before it uses a screen; the one that removes the configuration does that first. Reading the
 * recorder, through Take or Count, also empties it, so a Take whose result is dropped clears the
 * set-up's events and the next read holds just what followed. Run takes seconds, and the timing
 * tests stop shortly before and after a deadline to pin it down.
 */
#include <gtest/gtest.h>

#include "tests/ui/ScreensScene.h"

namespace {

using screens_test::ScreensScene;
using Events = std::vector<std::string>;

TEST_F(ScreensScene, EveryScreenIsFiledUnderItsClassName) {
  BuildScene();
  // Screen_LevelComplete and Screen_LevelCompleted are two different screens whose keys differ by
  // one letter, so a slip in a key finds the wrong screen instead of none.
  const std::vector<std::pair<std::string, MenuScreenBase*>> expected = {
      {"Screen_Welcome", welcome},
      {"Screen_MainMenu", mainMenu},
      {"Screen_Game", game},
      {"Screen_Settings", settings},
      {"Screen_LevelComplete", complete},
      {"Screen_LevelCompleted", completed},
      {"Screen_LevelFailed", failed},
      {"Screen_LevelFailedwithRevive", revive}};
  for (const auto& [key, screen] : expected) EXPECT_EQ(registry->Find(key), screen) << key;
  EXPECT_TRUE(log.Texts(sky::LogLevel::Error).empty());
}

TEST_F(ScreensScene, SetRefsFindsTheNamedChildren) {
  BuildScene();
  EXPECT_EQ(welcome->m_TapToStart->Object().Name(), "Tap To Start");
  EXPECT_EQ(game->m_HomeButton->Object().Name(), "Home");
  EXPECT_EQ(failed->m_TapToRestart->Object().Name(), "Tap To Restart");
  EXPECT_EQ(revive->m_RVCircle->Object().Name(), "RV Circle");
  EXPECT_EQ(revive->m_Revive->Object().Name(), "Revive Button");
  EXPECT_EQ(revive->m_NoThanks->Object().Name(), "No Thanks Button");
}

TEST_F(ScreensScene, TapToStartStartsTheLevelWhileTheWelcomeScreenIsStillUp) {
  BuildScene();
  menus->OpenMenuScreen("Screen_Welcome");
  engine.RunFrame(1.0f / 60);
  bool visibleAtStart = false;
  // The listener samples the screen in the middle of the click; once Click returns the screen is
  // already hidden. It holds a reference to a local, so the event must not reach it after this
  // test body ends.
  GameManagerBase::OnLevelStarted.Add([&] { visibleAtStart = welcome->Object().IsActiveSelf(); });
  welcome->m_TapToStart->Click();
  EXPECT_TRUE(visibleAtStart);
  EXPECT_EQ(flow->GameState, eGameState::Playing);
  EXPECT_FALSE(welcome->Object().IsActiveSelf());
  EXPECT_FALSE(IsOpen("Screen_Welcome"));
}

TEST_F(ScreensScene, WelcomeOpensSettingsOnTopAndFlipsVibration) {
  BuildScene();
  menus->OpenMenuScreen("Screen_Welcome");
  welcome->OnSettingsButtonDown();
  EXPECT_TRUE(IsOpen("Screen_Settings"));
  EXPECT_TRUE(IsOpen("Screen_Welcome"));
  // The starting value is read rather than assumed, so the test holds whichever way the setting
  // begins. The second press has to bring it back.
  const bool before = storage->GetIsVibrationOn();
  welcome->OnVibrationButtonDown();
  EXPECT_EQ(storage->GetIsVibrationOn(), !before);
  welcome->OnVibrationButtonDown();
  EXPECT_EQ(storage->GetIsVibrationOn(), before);
}

TEST_F(ScreensScene, HomeClosesTheOverlayAndResetsTheGame) {
  BuildScene();
  menus->OpenMenuScreen("Screen_Game");
  engine.RunFrame(1.0f / 60);  // its first tick binds the button
  flow->StartGame();
  // Drops what StartGame raised, so the last comparison sees the click's events alone.
  recorder->Take();
  game->m_HomeButton->Click();
  EXPECT_FALSE(IsOpen("Screen_Game"));
  EXPECT_EQ(flow->GameState, eGameState::Idle);
  EXPECT_EQ(recorder->Take(), (Events{"GameReset", "LevelLoaded"}));
}

TEST_F(ScreensScene, MainMenuPlayOpensTheOverlayAndStartsTheLevel) {
  BuildScene();
  menus->OpenMenuScreen("Screen_MainMenu");
  engine.RunFrame(1.0f / 60);
  recorder->Take();
  mainMenu->m_TapToPlay->Click();
  EXPECT_FALSE(IsOpen("Screen_MainMenu"));
  EXPECT_TRUE(IsOpen("Screen_Game"));
  // The whole list is compared, so an additional GameReset or LevelLoaded would fail here too.
  EXPECT_EQ(recorder->Take(), (Events{"LevelStarted"}));
}

TEST_F(ScreensScene, NextLevelStartsTheLevelThenResets) {
  BuildScene();
  flow->StartGame();
  flow->LevelCompleted();
  EXPECT_TRUE(IsOpen("Screen_LevelComplete"));
  recorder->Take();
  complete->NextLevel();
  EXPECT_FALSE(IsOpen("Screen_LevelComplete"));
  // Order counts in this comparison: the start has to be raised before the reset.
  EXPECT_EQ(recorder->Take(), (Events{"LevelStarted", "GameReset", "LevelLoaded"}));
}

TEST_F(ScreensScene, TapToRestartResetsBeforeItsOwnClose) {
  BuildScene();
  failed->HideOnReset = false;  // the reset shows it; the close that follows hides it again
  menus->OpenMenuScreen("Screen_LevelFailed");
  bool shownByReset = false;
  GameManagerBase::OnGameReset.Add([&] { shownByReset = IsOpen("Screen_LevelFailed"); });
  failed->m_TapToRestart->Click();
  EXPECT_FALSE(shownByReset);  // the reset emptied the open list first
  EXPECT_FALSE(failed->Object().IsActiveSelf());
  EXPECT_FALSE(IsOpen("Screen_LevelFailed"));
  // By the time the screen closes itself the reset has already taken it off the open list. Closing
  // it then must not log an error.
  EXPECT_TRUE(log.Texts(sky::LogLevel::Error).empty());
}

// The failure path with the default Menus timings: the circle runs on game time, "no thanks"
// appears on real time.
TEST_F(ScreensScene, ReviveCountdownShowsNoThanksAfterTwoSecondsAndEndsAfterTen) {
  BuildScene();
  flow->StartGame();
  flow->GameOver(false);
  // The screen opens within this second, with its circle still full. The times below count from
  // here.
  Run(1.0f);
  ASSERT_TRUE(IsOpen("Screen_LevelFailedwithRevive"));
  sky::SceneObject& noThanks = revive->m_NoThanks->Object();
  EXPECT_FALSE(noThanks.IsActiveSelf());
  EXPECT_FLOAT_EQ(revive->m_RVCircle->fillAmount, 1);
  Run(1.9f);
  EXPECT_FALSE(noThanks.IsActiveSelf());
  // 1.9 + 0.2 = 2.1 seconds, just past the two-second delay. The circle has lost 2.1 of its 10
  // seconds, which leaves 0.79.
  Run(0.2f);
  EXPECT_TRUE(noThanks.IsActiveSelf());
  EXPECT_NEAR(revive->m_RVCircle->fillAmount, 0.79f, 0.01f);
  recorder->Take();
  // 2.1 + 7.8 = 9.9 seconds, so the countdown has a moment left; the next 0.15 takes it to 10.05
  // and over the end.
  Run(7.8f);
  EXPECT_TRUE(IsOpen("Screen_LevelFailedwithRevive"));
  Run(0.15f);
  EXPECT_FALSE(IsOpen("Screen_LevelFailedwithRevive"));
  EXPECT_EQ(recorder->Take(), (Events{"LevelFailedNoContinue"}));
  EXPECT_EQ(flow->GameState, eGameState::GameOver);
  // The failed screen follows after a pause: it is still closed about 1.45 seconds after the
  // countdown's end and open at about 1.55.
  Run(1.4f);
  EXPECT_FALSE(IsOpen("Screen_LevelFailed"));
  Run(0.1f);
  EXPECT_TRUE(IsOpen("Screen_LevelFailed"));
}

TEST_F(ScreensScene, ReviveCircleFollowsTheGameClockAndNoThanksTheRealOne) {
  BuildScene();
  sky::Time::SetTimeScale(0.5f);
  menus->OpenMenuScreen("Screen_LevelFailedwithRevive");
  // At half speed 2.1 real seconds are 1.05 game seconds. The button, on real time, is past its
  // two seconds, while the circle has lost just 1.05 of 10 and stands near 0.895.
  Run(2.1f);
  EXPECT_TRUE(revive->m_NoThanks->Object().IsActiveSelf());
  EXPECT_NEAR(revive->m_RVCircle->fillAmount, 1 - 1.05f / 10, 0.01f);
}

TEST_F(ScreensScene, NoThanksTwiceEndsTheLevelOnce) {
  BuildScene();
  menus->OpenMenuScreen("Screen_LevelFailedwithRevive");
  Run(2.1f);
  recorder->Take();
  revive->m_NoThanks->Click();
  revive->OnNoThanksButtons();  // the listener went with the close; a direct second press
  // Count uses up the recorded events, which is why the same count after the long run below
  // expects 0 and not 1.
  EXPECT_EQ(Count("LevelFailedNoContinue"), 1);
  EXPECT_FALSE(revive->CanClickButtons());
  Run(11);  // the stopped countdown does not end it again
  EXPECT_EQ(Count("LevelFailedNoContinue"), 0);
}

TEST_F(ScreensScene, ReviveButtonChangesNothingAndTheCountdownRunsOn) {
  BuildScene();
  menus->OpenMenuScreen("Screen_LevelFailedwithRevive");
  Run(1);
  const float fill = revive->m_RVCircle->fillAmount;
  revive->m_Revive->Click();
  Run(1);
  EXPECT_TRUE(IsOpen("Screen_LevelFailedwithRevive"));
  EXPECT_LT(revive->m_RVCircle->fillAmount, fill);
}

// The first opening's countdown and "no thanks" delay stop with the reopen: neither shows the
// button early nor ends the level on the first opening's schedule.
TEST_F(ScreensScene, ReopeningRestartsTheCountdownAndHidesNoThanks) {
  BuildScene();
  menus->OpenMenuScreen("Screen_LevelFailedwithRevive");
  Run(1);
  menus->CloseMenuScreen("Screen_LevelFailedwithRevive");
  menus->OpenMenuScreen("Screen_LevelFailedwithRevive");
  sky::SceneObject& noThanks = revive->m_NoThanks->Object();
  EXPECT_FLOAT_EQ(revive->m_RVCircle->fillAmount, 1);
  EXPECT_FALSE(noThanks.IsActiveSelf());
  EXPECT_TRUE(revive->CanClickButtons());
  recorder->Take();
  // The first opening is now 2.5 seconds old, so its two-second delay would have shown the button
  // by now. The new one is at 1.5 and its circle at 0.85.
  Run(1.5f);
  EXPECT_FALSE(noThanks.IsActiveSelf());
  EXPECT_NEAR(revive->m_RVCircle->fillAmount, 0.85f, 0.01f);
  // 9.5 seconds into the second opening and 10.5 into the first: a countdown left over from the
  // first would have ended the level already.
  Run(8);
  EXPECT_TRUE(IsOpen("Screen_LevelFailedwithRevive"));
  EXPECT_NEAR(revive->m_RVCircle->fillAmount, 0.05f, 0.01f);
  EXPECT_EQ(Count("LevelFailedNoContinue"), 0);
  // 10.1 seconds after the reopen, past the end of the second countdown.
  Run(0.6f);
  EXPECT_FALSE(IsOpen("Screen_LevelFailedwithRevive"));
  EXPECT_EQ(Count("LevelFailedNoContinue"), 1);
}

// With no configuration asset the screen keeps the Menus group's own defaults.
TEST_F(ScreensScene, ReviveCountdownWithoutAConfigurationRunsOnTheDefaultTimings) {
  // Both steps come before BuildScene, so the screens are built with the asset gone and the
  // configuration's instance dropped.
  sky::ResourceStore::Get().Clear();
  GameConfig::ResetInstance();
  BuildScene();
  menus->OpenMenuScreen("Screen_LevelFailedwithRevive");
  Run(2.1f);
  EXPECT_TRUE(revive->m_NoThanks->Object().IsActiveSelf());
  EXPECT_NEAR(revive->m_RVCircle->fillAmount, 0.79f, 0.01f);
  Run(8);
  EXPECT_FALSE(IsOpen("Screen_LevelFailedwithRevive"));
}

TEST_F(ScreensScene, ReviveSuccessContinuesAndReviveFailedResumes) {
  BuildScene();
  flow->StartGame();
  menus->OpenMenuScreen("Screen_LevelFailedwithRevive");
  Run(1);
  // Pausing the tween by hand gives ReviveFailed something to resume. The unchanged fill a second
  // later proves that the pause took hold.
  revive->m_CircleTween.Pause();
  const float fill = revive->m_RVCircle->fillAmount;
  Run(1);
  EXPECT_FLOAT_EQ(revive->m_RVCircle->fillAmount, fill);
  revive->ReviveFailed();
  Run(1);
  EXPECT_LT(revive->m_RVCircle->fillAmount, fill);
  recorder->Take();
  revive->ReviveSuccess();
  EXPECT_FALSE(IsOpen("Screen_LevelFailedwithRevive"));
  EXPECT_EQ(recorder->Take(), (Events{"LevelContinue"}));
  EXPECT_EQ(flow->CurrContinueAmount, 1);
  // About two of the ten seconds had run when the revive succeeded, so a countdown still going
  // would end the level within these ten.
  Run(10);
  EXPECT_EQ(Count("LevelFailedNoContinue"), 0);
}

TEST_F(ScreensScene, SecondCompleteScreenClosesHalfASecondAfterItsAnimation) {
  BuildScene();
  menus->OpenMenuScreen("Screen_LevelCompleted");
  completed->OnNoThanksButtons();  // nothing enables its buttons
  Run(1);
  EXPECT_TRUE(IsOpen("Screen_LevelCompleted"));
  sky::Time::SetTimeScale(0);  // the delay is real time
  completed->OnAnimationFinished();
  // 0.45 seconds is short of the half-second delay and the next 0.1 passes it. With game time
  // stopped, a delay on the game clock would never end.
  Run(0.45f);
  EXPECT_TRUE(IsOpen("Screen_LevelCompleted"));
  recorder->Take();
  Run(0.1f);
  EXPECT_FALSE(IsOpen("Screen_LevelCompleted"));
  EXPECT_EQ(recorder->Take(), (Events{"LevelStarted"}));
}

}  // namespace
