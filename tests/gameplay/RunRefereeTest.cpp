// The run's referee over the authored Main scene: how a run ends (a settled landing on a tile,
// off the tiles, out of the world, out of time) and how the next one starts (a fresh load,
// straight into the level or to the welcome screen, the level and its continues kept).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/assets/JsonAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/SettingsStore.h"
#include "framework/GameManager.h"
#include "framework/MenuManagerBase.h"
#include "framework/StorageManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/RunReferee.h"
#include "gameplay/ScoreObj.h"

namespace {

struct RefereeScene : ::testing::Test {
  sky::Engine engine;
  void SetUp() override {
    sky::Log::SetConsoleEnabled(false);
    sky::SettingsStore::ResetCurrent();
    GameManagerBase::ResetEvents();
    RunReferee::ForgetCarryOver();
    sky::InstallJsonAssets(engine);
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    engine.RunFrame(1.0f / 60);
  }
  void TearDown() override {
    RunReferee::ForgetCarryOver();
    GameManagerBase::ResetEvents();
    sky::SettingsStore::ResetCurrent();
  }

  PlayerController& Car() { return *PlayerController::Instance(); }
  RunReferee& Referee() { return *RunReferee::Instance(); }
  GameManager& Flow() { return *GameManager::Instance(); }
  StorageManager& Storage() { return *StorageManager::Instance(); }

  void Run(float seconds) {
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) engine.RunFrame(1.0f / 60);
  }
  // Puts the car at rest `height` above a point (a drop onto it).
  void DropCarAt(sky::Vec3 point, float height = 1.5f) {
    sky::Rigidbody& body = *Car().m_Rigidbody;
    body.SetPosition(point + sky::Vec3(0, height, 0));
    body.SetRotation(sky::Quat(1, 0, 0, 0));
    body.SetVelocity({0, 0, 0});
    body.SetAngularVelocity({0, 0, 0});
  }
  const ScoreObj& BestTile() {
    const ScoreObj* best = nullptr;
    for (ScoreObj* tile : Car().targetObj->GetComponentsInChildren<ScoreObj>(true))
      if (!best || tile->scoreInt > best->scoreInt) best = tile;
    return *best;
  }
};

class RefereeCoinsScene : public RefereeScene, public ::testing::WithParamInterface<int> {};

// The score is added to the coins, which hold at the largest int.
TEST_P(RefereeCoinsScene, ASettledLandingOnATileCompletesTheLevelWithItsScore) {
  const int coins = GetParam();
  Storage().SetCoinsAmount(coins);
  Storage().SetHighScore(10000);  // a better best stays
  Flow().StartGame();
  const ScoreObj& tile = BestTile();
  ASSERT_GT(tile.scoreInt, 0);
  DropCarAt(tile.Object().Position());
  Run(2.5f);
  EXPECT_EQ(Referee().RunVerdict(), RunReferee::Verdict::None);  // held by the freeze
  Run(4);
  EXPECT_EQ(Referee().RunVerdict(), RunReferee::Verdict::Completed);
  EXPECT_EQ(Flow().GameState, eGameState::Finished);
  EXPECT_EQ(Storage().GetCurrentScore(), tile.scoreInt);
  EXPECT_EQ(Storage().GetHighScore(), 10000);
  const int expected = static_cast<int>(
      std::min<std::int64_t>(std::int64_t{coins} + tile.scoreInt, std::numeric_limits<int>::max()));
  EXPECT_EQ(Storage().GetCoinsAmount(), expected);
  EXPECT_EQ(Storage().GetCurrentLevel(), 2);
  EXPECT_EQ(Storage().GetHighScoreLevel(), 2);
  Run(3);  // decided once
  EXPECT_EQ(Storage().GetCoinsAmount(), expected);
}

INSTANTIATE_TEST_SUITE_P(Coins, RefereeCoinsScene,
                         ::testing::Values(40, std::numeric_limits<int>::max() - 10),
                         [](const auto& info) { return info.index == 0 ? "Few" : "NearLargest"; });

TEST_F(RefereeScene, ALandingThatIsNotOnATileOrNeverSettlesFailsTheLevel) {
  struct Case {
    const char* name;
    sky::Vec3 drop;  // where the car is put after the start; none: left where it stands
    bool place;
    float failsBefore;  // seconds after the start
    float notBefore;
  };
  const sky::Vec3 field = Car().targetObj->Position();
  const Case cases[] = {
      {"on the plain ground", field + sky::Vec3(40, 0, 0), true, 4, 1.4f},
      {"out of the world", {0, -60, 0}, true, 0.2f, 0},
      {"resting on the ramp", {}, false, 30.2f, 29.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.LoadSceneNow("Main");
    engine.RunFrame(1.0f / 60);
    Flow().StartGame();
    if (c.place) DropCarAt(c.drop, 0.6f);
    if (c.notBefore > 0) {
      Run(c.notBefore);
      EXPECT_EQ(Referee().RunVerdict(), RunReferee::Verdict::None);
    }
    Run(c.failsBefore - c.notBefore);
    EXPECT_EQ(Referee().RunVerdict(), RunReferee::Verdict::Failed);
    // The scene allows one continue, so the first failure offers the revive.
    EXPECT_EQ(Flow().GameState, eGameState::GamePreOver);
    EXPECT_EQ(Storage().GetCoinsAmount(), 0);
  }
}

TEST_F(RefereeScene, NothingIsJudgedBeforeTheLevelStarts) {
  DropCarAt({0, -60, 0});
  Run(1);
  EXPECT_EQ(Referee().RunVerdict(), RunReferee::Verdict::None);
  EXPECT_EQ(Flow().GameState, eGameState::Idle);
}

TEST_F(RefereeScene, ARestartAsksForAFreshLoadStraightIntoTheLevel) {
  // The button's request may come before or after the reset it causes, within the frame.
  Flow().StartGame();
  Flow().ResetGame();
  Referee().StartLevelAfterReset();
  engine.RunFrame(1.0f / 60);
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(Car().State, CarState::Ramp);
  const sky::SceneObject* oldCar = &Car().Object();
  Referee().StartLevelAfterReset();
  Flow().ResetGame();
  engine.RunFrame(1.0f / 60);  // the load happens at the end of this frame
  engine.RunFrame(1.0f / 60);
  EXPECT_NE(&Car().Object(), oldCar);
  EXPECT_EQ(Car().State, CarState::Ramp);
  EXPECT_EQ(Flow().GameState, eGameState::Playing);
  MenuManagerBase& menus = *MenuManagerBase::Instance();
  EXPECT_EQ(menus.GetOpenedScreens(), std::vector<std::string>{"Game"});
  ASSERT_TRUE(Car().buttonCanvasObj);
  EXPECT_TRUE(Car().buttonCanvasObj->IsActiveSelf());
}

TEST_F(RefereeScene, AResetWithoutARequestLoadsTheWelcomeAndKeepsTheLevel) {
  Storage().SetCurrentLevel(3);  // e.g. the debug tools' previous level from a higher one
  Flow().StartGame();
  Flow().ResetGame();
  engine.RunFrame(1.0f / 60);
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(Car().State, CarState::Default);
  EXPECT_EQ(Flow().GameState, eGameState::Idle);
  EXPECT_EQ(Storage().GetCurrentLevel(), 3);
}

TEST_F(RefereeScene, ARevivedLevelCarriesItsContinueSoTheNextFailureIsFinal) {
  Flow().StartGame();
  Flow().GameOver(false);
  EXPECT_EQ(Flow().GameState, eGameState::GamePreOver);
  Flow().LevelContinue();
  engine.RunFrame(1.0f / 60);
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(Flow().GameState, eGameState::Playing);
  EXPECT_EQ(Flow().CurrContinueAmount, 1);
  EXPECT_EQ(Car().State, CarState::Ramp);
  Flow().GameOver(false);
  EXPECT_EQ(Flow().GameState, eGameState::GameOver);
  // A restart after that is a new attempt: the revive is offered again.
  Referee().StartLevelAfterReset();
  Flow().ResetGame();
  engine.RunFrame(1.0f / 60);
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(Flow().CurrContinueAmount, 0);
  Flow().GameOver(false);
  EXPECT_EQ(Flow().GameState, eGameState::GamePreOver);
}

}  // namespace
