/*
 * Drives the game flow through a scene from the shared fixture and compares state, stored
 * progress, raised events, menus and log after each step. Fixture switches and stored values go in
 * before BuildScene(), because the objects pick them up while they are created. Take() hands over
 * the event names gathered since the last call and starts afresh, so an expectation covers the
 * steps between two calls. Tweens and delayed screens advance only through the frames a test runs.
 * The closing tests need no scene and pin the enum name tables and the tween id lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/EnumNames.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "framework/TweenIds.h"
#include "tests/framework/FrameworkScene.h"

namespace {

using framework_test::FrameworkScene;
using Events = std::vector<std::string>;

class GameManagerTest : public FrameworkScene {};

// Everything that creation has to reset is given a wrong value first: a used attempt count, a
// halved time scale and two pending tweens, of which only the one with the excluded id may be
// left.
TEST_F(GameManagerTest, CreationPreparesTheRunAndTheFirstFrameLoadsTheLevel) {
  sky::SettingsStore::Current().SetInt("HighScoreLevel", 4);
  sky::SettingsStore::Current().SetInt("CurrentLevelAttempts", 3);
  sky::Time::SetTimeScale(0.5f);
  sky::Tweens::DelayedCall(5, [] {}).SetId(TweenIdsBase::NoKillOnReset);
  sky::Tweens::DelayedCall(5, [] {});
  BuildScene();

  EXPECT_EQ(sky::Time::TargetFrameRate(), 60);
  EXPECT_EQ(sky::Time::TimeScale(), 1.0f);
  EXPECT_EQ(sky::Tweens::Count(), 1);  // the excluded id survives
  EXPECT_EQ(flow->GameState, eGameState::Idle);
  EXPECT_EQ(storage->GetCurrentLevel(), 4);  // resumes at the highest level reached
  EXPECT_EQ(storage->GetCurrentLevelAttempts(), 0);
  EXPECT_EQ(storage->GetGameLaunchCount(), 1);  // storage was created first
  // Creation raises no event. The level load waits for the first frame, and the second frame below
  // shows that it happens once.
  EXPECT_TRUE(recorder->Take().empty());

  engine.RunFrame(0.016f);
  EXPECT_EQ(recorder->Take(), (Events{"LevelLoaded"}));
  engine.RunFrame(0.016f);
  EXPECT_TRUE(recorder->Take().empty());
  EXPECT_TRUE(log.Texts().empty());  // ShowLogs is off
}

TEST_F(GameManagerTest, LevelCycleEndToEnd) {
  // One continue makes the first failure below revivable and the second one final.
  maxContinues = 1;
  showLogs = true;
  BuildScene();
  engine.RunFrame(0.016f);
  EXPECT_EQ(recorder->Take(), (Events{"LevelLoaded"}));

  flow->StartGame();
  EXPECT_EQ(flow->GameState, eGameState::Playing);
  EXPECT_EQ(recorder->Take(), (Events{"LevelStarted"}));

  // Completed: the level advances and the completion screen opens at once.
  flow->LevelCompleted();
  EXPECT_EQ(flow->GameState, eGameState::Finished);
  EXPECT_EQ(recorder->Take(), (Events{"LevelCompleted"}));
  EXPECT_EQ(storage->GetCurrentLevel(), 2);
  EXPECT_EQ(storage->GetHighScoreLevel(), 2);
  // This counter reads 1 after the win and drops to 0 at the final failure further down, while the
  // current level stays at 2.
  EXPECT_EQ(storage->GetVertualCurentLevel(), 1);
  EXPECT_EQ(storage->GetTotalGameWins(), 1);
  EXPECT_EQ(storage->GetGameWonSessionAttempts(), 1);
  EXPECT_TRUE(IsOpen("Screen_LevelComplete"));

  // Reset: the menus are put back before the level is loaded again.
  flow->ResetGame();
  EXPECT_EQ(flow->GameState, eGameState::Idle);
  EXPECT_EQ(recorder->Take(), (Events{"GameReset", "LevelLoaded"}));
  EXPECT_TRUE(Opened().empty());

  // Failed with a continue left: the revive screen comes 1 s later in real time, even with the
  // game time stopped.
  flow->StartGame();
  recorder->Take();
  sky::Time::SetTimeScale(0);
  flow->GameOver(false);
  EXPECT_EQ(flow->GameState, eGameState::GamePreOver);
  EXPECT_EQ(recorder->Take(), (Events{"LevelFailed"}));
  // Three frames of 0.3 s make 0.9 s, just short of the 1 s delay. The 0.2 s frame after them
  // brings it to 1.1 s.
  engine.RunFrames(3, 0.3f);
  EXPECT_FALSE(IsOpen("Screen_LevelFailedwithRevive"));
  engine.RunFrame(0.2f);
  EXPECT_TRUE(IsOpen("Screen_LevelFailedwithRevive"));
  // A failure that can still be revived is not booked as an attempt. The count goes to 1 only with
  // the final failure below.
  EXPECT_EQ(storage->GetTotalAttempts(), 0);

  flow->LevelContinue();
  EXPECT_EQ(flow->GameState, eGameState::Playing);
  // One of one continues is now used, which is why the same GameOver(false) call takes the final
  // path next time.
  EXPECT_EQ(flow->CurrContinueAmount, 1);
  EXPECT_EQ(recorder->Take(), (Events{"LevelContinue"}));

  // The continue is used up: the next failure is final, the failed screen comes after 1.5 s.
  flow->GameOver(false);
  EXPECT_EQ(flow->GameState, eGameState::GameOver);
  EXPECT_EQ(recorder->Take(), (Events{"LevelFailedNoContinue"}));
  EXPECT_EQ(storage->GetVertualCurentLevel(), 0);
  EXPECT_EQ(storage->GetTotalAttempts(), 1);
  EXPECT_EQ(storage->GetCurrentLevelAttempts(), 1);
  EXPECT_EQ(storage->GetGameOverSessionAttempts(), 1);
  // Four frames reach 1.2 s of the 1.5 s delay, the fifth completes it.
  engine.RunFrames(4, 0.3f);
  EXPECT_FALSE(IsOpen("Screen_LevelFailed"));
  engine.RunFrame(0.3f);
  EXPECT_TRUE(IsOpen("Screen_LevelFailed"));

  // Pausing leaves any state but Playing alone; the events are raised either way.
  flow->PauseGame();
  EXPECT_EQ(flow->GameState, eGameState::GameOver);
  flow->ResetGame();
  flow->StartGame();
  flow->PauseGame();
  EXPECT_EQ(flow->GameState, eGameState::Paused);
  // The scale was set to 0 before the first failure, so reading 1 here also shows that the steps
  // since then have put it back.
  EXPECT_EQ(sky::Time::TimeScale(), 1.0f);  // pausing does not touch the time scale
  flow->UnPauseGame();
  EXPECT_EQ(flow->GameState, eGameState::Playing);
  // Nothing was taken since the final failure, so the list opens with the pause that was asked for
  // in the GameOver state.
  EXPECT_EQ(recorder->Take(), (Events{"GamePause", "GameReset", "LevelLoaded", "LevelStarted",
                                      "GamePause", "GameUnPause"}));

  // The number is the level a step belongs to: LevelCompleted still logs 1, although the store
  // holds 2 once the call is over, and the load after the reset logs 2.
  EXPECT_EQ(log.Texts(sky::LogLevel::Info),
            (Events{"GameManager_LevelLoaded() 1", "GameManager_LevelStarted() 1",
                    "GameManager_LevelCompleted() 1", "GameManager_OnGame_Reset()",
                    "GameManager_LevelLoaded() 2", "GameManager_LevelStarted() 2",
                    "GameManager_LevelFailed() 2", "GameManager_OnContinueLevel() 2",
                    "GameManager_LevelFailedNoContinue() 2", "GameManager_PauseGame()",
                    "GameManager_OnGame_Reset()", "GameManager_LevelLoaded() 2",
                    "GameManager_LevelStarted() 2", "GameManager_PauseGame()",
                    "GameManager_UnPauseGame()"}));
  EXPECT_TRUE(log.Texts(sky::LogLevel::Error).empty());
}

// The fixture's default allows no continue, so the unforced GameOver(false) skips GamePreOver and
// is booked as a game over straight away.
TEST_F(GameManagerTest, DefaultContinuesMakeEveryFailureFinal) {
  BuildScene();
  flow->StartGame();
  recorder->Take();
  flow->GameOver(false);
  EXPECT_EQ(flow->GameState, eGameState::GameOver);
  EXPECT_EQ(recorder->Take(), (Events{"LevelFailedNoContinue"}));
  EXPECT_EQ(storage->GetGameOverSessionAttempts(), 1);

  // Forced: final even with continues left.
  flow->MaxContinueAmount = 3;
  // Three continues with none used would permit a revive, so it is the argument that makes this
  // failure final. The state is GameOver already, and the event is raised again all the same.
  flow->GameOver(true);
  EXPECT_EQ(recorder->Take(), (Events{"LevelFailedNoContinue"}));
}

TEST_F(GameManagerTest, WithShowLogsOffNoOperationLogs) {
  maxContinues = 1;
  BuildScene();
  engine.RunFrame(0.016f);
  flow->StartGame();
  flow->PauseGame();
  flow->UnPauseGame();
  flow->GameOver(false);
  flow->LevelContinue();
  flow->GameOver(false);
  flow->LevelCompleted();
  flow->ResetLevel();
  flow->ResetGame();
  // These 2.5 s outlast both screen delays, so a line logged by a late screen would be caught too.
  engine.RunFrames(10, 0.25f);
  EXPECT_TRUE(log.Texts().empty());
  // The first frame gives LevelLoaded, the seven calls from StartGame() to LevelCompleted() give
  // one event each, and the two resets give two each with their LevelLoaded: 1 + 7 + 4 = 12.
  EXPECT_EQ(recorder->Take().size(), 12u);
}

TEST_F(GameManagerTest, ResetInsideTheDelayCancelsTheScreenAndSparesExcludedTweens) {
  // The scene has to exist before the tweens, since creating it already removes those without an
  // excluded id.
  BuildScene();
  float spared = 0, killed = 0, plain = 0;
  // Three tweens run to 1 over 2 s and differ only in their id: one on the exclusion list, one
  // that is not on it, and none at all.
  sky::Tweens::To([&] { return spared; }, [&](float v) { spared = v; }, 1.0f, 2.0f)
      .SetId(TweenIdsBase::NoKillOnReset);
  sky::Tweens::To([&] { return killed; }, [&](float v) { killed = v; }, 1.0f, 2.0f)
      .SetId(TweenIdsBase::Default);
  sky::Tweens::To([&] { return plain; }, [&](float v) { plain = v; }, 1.0f, 2.0f);
  flow->GameOver(true);
  // Only 0.5 s pass before the reset, so the failed screen, due after 1.5 s, is still pending.
  engine.RunFrames(2, 0.25f);
  flow->ResetGame();
  // The setter writes to killed through a reference, so the value has to be copied here to be
  // compared later.
  const float killedAt = killed;
  // Another 2 s bring the total to 2.5 s, past the screen's delay and past the end of the spared
  // tween.
  engine.RunFrames(8, 0.25f);
  EXPECT_FALSE(IsOpen("Screen_LevelFailed"));
  EXPECT_EQ(spared, 1.0f);
  // Proves that the tween was moving before the reset. Without this, a tween that never started
  // would pass the next check as well.
  EXPECT_GT(killedAt, 0.0f);
  EXPECT_EQ(killed, killedAt);  // stopped where it was, not completed
  EXPECT_LT(plain, 1.0f);
}

// LevelCompleted() asks for no particular state. The level was not even started, yet each call
// adds a win and a level, 1 to 2 to 3, and lists the screen again although it is open.
TEST_F(GameManagerTest, CompletingTwiceAdvancesTwiceAndAsksForTheScreenTwice) {
  BuildScene();
  flow->LevelCompleted();
  flow->LevelCompleted();
  EXPECT_EQ(storage->GetCurrentLevel(), 3);
  EXPECT_EQ(Opened(), (Events{"Screen_LevelComplete", "Screen_LevelComplete"}));
  EXPECT_EQ(storage->GetTotalGameWins(), 2);
}

TEST_F(GameManagerTest, ResetLevelRaisesItsOwnEventAndLogsTheLevel) {
  showLogs = true;
  BuildScene();
  // Set by hand so that the return to 0 can be seen.
  flow->CurrContinueAmount = 2;
  flow->ResetLevel();
  EXPECT_EQ(flow->CurrContinueAmount, 0);
  EXPECT_EQ(recorder->Take(), (Events{"LevelReset", "LevelLoaded"}));
  EXPECT_EQ(log.Texts(), (Events{"GameManager_OnLevel_Reset() 1", "GameManager_LevelLoaded() 1"}));
}

// The Raise methods send the event and nothing more. State, continue count and log lines belong to
// LevelCompleted() and LevelContinue(), which have the same events raised.
TEST_F(GameManagerTest, RaisingAloneChangesNoStateAndLogsNothing) {
  showLogs = true;
  BuildScene();
  flow->RaiseOnLevelCompleted();
  flow->RaiseOnLevelContinue();
  EXPECT_EQ(recorder->Take(), (Events{"LevelCompleted", "LevelContinue"}));
  EXPECT_EQ(flow->GameState, eGameState::Idle);
  EXPECT_EQ(flow->CurrContinueAmount, 0);
  EXPECT_TRUE(log.Texts().empty());
}

// One row: the step to simulate, the events it raises once debug mode counts, and the stored level
// it leaves.
struct DebugStep {
  eGameLoopDebugType type;
  Events events;
  int levelAfter;  // starting from level 3
};

class GameLoopDebugTest : public GameManagerTest, public testing::WithParamInterface<DebugStep> {};

// Both the asset's switch and a development build are needed, and they are checked at the time of
// the call, so changing them after BuildScene() works. The level at the end covers the refused
// calls too: had one of them run, NextLevel would end at 5 instead of 4.
TEST_P(GameLoopDebugTest, RunsItsStepOnlyInDebugMode) {
  const DebugStep step = GetParam();
  // The scene resumes at the highest level reached, which makes 3 the starting level.
  sky::SettingsStore::Current().SetInt("HighScoreLevel", 3);
  BuildScene();
  flow->SimulateGameLoop(step.type);  // debug mode off
  EXPECT_TRUE(recorder->Take().empty());

  config->Debug.m_DebugMode = true;
  sky::Engine::SetDevelopmentBuild(false);  // a release build ignores the asset's switch
  flow->SimulateGameLoop(step.type);
  EXPECT_TRUE(recorder->Take().empty());

  sky::Engine::SetDevelopmentBuild(true);
  flow->SimulateGameLoop(step.type);
  EXPECT_EQ(recorder->Take(), step.events);
  EXPECT_EQ(storage->GetCurrentLevel(), step.levelAfter);
}

// Stepping to another level goes through a game reset, so PrevLevel and NextLevel raise the same
// events as ResetGame and differ in the level. FailedWithRevive raises LevelFailed although the
// fixture allows no continue, because the step makes room for one. The value 42 matches no step
// and does nothing.
INSTANTIATE_TEST_SUITE_P(
    Steps, GameLoopDebugTest,
    testing::Values(DebugStep{eGameLoopDebugType::Complete, {"LevelCompleted"}, 4},
                    DebugStep{eGameLoopDebugType::FailedWithRevive, {"LevelFailed"}, 3},
                    DebugStep{eGameLoopDebugType::Failed, {"LevelFailedNoContinue"}, 3},
                    DebugStep{eGameLoopDebugType::PrevLevel, {"GameReset", "LevelLoaded"}, 2},
                    DebugStep{eGameLoopDebugType::NextLevel, {"GameReset", "LevelLoaded"}, 4},
                    DebugStep{eGameLoopDebugType::ResetLevel, {"LevelReset", "LevelLoaded"}, 3},
                    DebugStep{eGameLoopDebugType::ResetGame, {"GameReset", "LevelLoaded"}, 3},
                    DebugStep{static_cast<eGameLoopDebugType>(42), {}, 3}));

TEST_F(GameManagerTest, RevivePathIsForcedOpenAndPrevLevelStopsAtTheStartLevel) {
  BuildScene();
  // Called directly, the two Simulate methods here work with debug mode off; the switch is checked
  // in SimulateGameLoop().
  flow->SimulateLevelFailedWithRevive();
  EXPECT_EQ(flow->MaxContinueAmount, 1);
  EXPECT_EQ(flow->GameState, eGameState::GamePreOver);
  EXPECT_EQ(recorder->Take(), (Events{"LevelFailed"}));

  EXPECT_EQ(storage->GetCurrentLevel(), 1);
  // Level 1 is the lower limit: the level stays, but the reset and the load still take place.
  flow->SimulatePrevLevel();
  EXPECT_EQ(storage->GetCurrentLevel(), 1);
  EXPECT_EQ(recorder->Take(), (Events{"GameReset", "LevelLoaded"}));
}

TEST_F(GameManagerTest, WithoutTheConfigurationAssetStartUpStillCompletes) {
  sky::ResourceStore::Get().Clear();
  // The instance already held has to go along with the stored asset, and both before the scene is
  // built.
  GameConfig::ResetInstance();
  BuildScene();
  // Stops the test here if the list is empty, because the next line reads its first entry.
  ASSERT_EQ(log.Texts(sky::LogLevel::Error).size(), 1u);
  EXPECT_NE(log.Texts(sky::LogLevel::Error)[0].find("GameConfig"), std::string::npos);
  EXPECT_EQ(sky::Time::TargetFrameRate(), 60);
  EXPECT_EQ(storage->GetCurrentLevel(), 1);
  flow->SimulateGameLoop(eGameLoopDebugType::Complete);  // no asset: no debug mode
  EXPECT_TRUE(recorder->Take().empty());
}

TEST_F(GameManagerTest, HubWithoutItsStorageReferenceStillCountsTheRun) {
  BuildScene();
  // Clears just the hub's reference. The storage object stays in the scene, and the flow still
  // finds it for its counts.
  hub->Storage.Reset();
  flow->LevelCompleted();
  flow->GameOver(true);
  EXPECT_EQ(storage->GetTotalGameWins(), 1);
  EXPECT_EQ(storage->GetTotalAttempts(), 1);
  EXPECT_TRUE(log.Texts(sky::LogLevel::Error).empty());
}

// While the game quits, a storage manager that is gone is not created again: the level cycle
// goes on without it.
TEST_F(GameManagerTest, LevelEndsWhileQuittingWithoutStorageGoOn) {
  BuildScene();
  engine.Quit();
  // The storage pointer must not be used after this, so the test looks at states and events and at
  // no counter.
  engine.DestroyImmediate(storage->Object());
  flow->StartGame();
  flow->LevelCompleted();
  EXPECT_EQ(flow->GameState, eGameState::Finished);
  // Comes straight after a completed level: this method does not ask for the Playing state either.
  flow->LevelFailedNoContinue();
  EXPECT_EQ(flow->GameState, eGameState::GameOver);
  EXPECT_EQ(recorder->Take(), (Events{"LevelStarted", "LevelCompleted", "LevelFailedNoContinue"}));
  EXPECT_TRUE(log.Texts(sky::LogLevel::Error).empty());
}

TEST(GameStateNamesTest, EveryValueHasItsName) {
  EXPECT_EQ(*sky::EnumNames<eGameState>::NameOf(eGameState::GamePreOver), "GamePreOver");
  EXPECT_EQ(*sky::EnumNames<eGameState>::ValueOf("IsReloading"), eGameState::IsReloading);
  // The sizes pin both tables at seven entries, so adding or removing an enum value has to be
  // followed up here.
  EXPECT_EQ(sky::EnumNames<eGameState>::Table().size(), 7u);
  EXPECT_EQ(*sky::EnumNames<eGameLoopDebugType>::NameOf(eGameLoopDebugType::NextLevel),
            "NextLevel");
  EXPECT_EQ(sky::EnumNames<eGameLoopDebugType>::Table().size(), 7u);
}

TEST(TweenIdsTest, ExclusionListAndDropdownData) {
  EXPECT_EQ(TweenIdsBase::IdsToExcludeFromGameReset(), (std::vector<int>{-100, -90, 1}));
  // Compares addresses, not contents: both classes must hand out one shared list rather than equal
  // copies.
  EXPECT_EQ(&TweenIdsBase::IdsToExcludeFromGameReset(), &TweenIds::IdsToExcludeFromGameReset());
  // Default is offered for choice but is missing from the exclusion list above, so tweens with
  // that id do not outlive a game reset.
  EXPECT_EQ(TweenIdsBase::ValuesDropdownData(),
            (std::vector<std::pair<std::string, int>>{
                {"Example", 1}, {"RateUsRays", -100}, {"NoKillOnReset", -90}, {"Default", -80}}));
}

}  // namespace
