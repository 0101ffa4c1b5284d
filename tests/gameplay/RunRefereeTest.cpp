// The run's referee over the authored Main scene: how a run ends (a settled landing on a tile,
// off the tiles, out of the world, past the field's edge, out of time) and how the next one starts
// (a fresh load, straight into the level or to the welcome screen, the level and its continues
// kept).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/SettingsStore.h"
#include "framework/GameManager.h"
#include "framework/MenuManagerBase.h"
#include "framework/StorageManager.h"
#include "gameplay/FieldEdge.h"
#include "gameplay/PlayerController.h"
#include "gameplay/RunReferee.h"
#include "gameplay/ScoreObj.h"
#include "tests/gameplay/MainSceneRun.h"

namespace {

struct RefereeScene : MainSceneRun {
  RunReferee& Referee() { return *RunReferee::Instance(); }
  GameManager& Flow() { return *GameManager::Instance(); }
  StorageManager& Storage() { return *StorageManager::Instance(); }

  // Puts the car at rest `height` above a point (a drop onto it).
  void DropCarAt(sky::Vec3 point, float height = 1.5f) {
    PlaceCar(point + sky::Vec3(0, height, 0));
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
  enum class Place { Stay, InsideTheEdge, PastTheEdge, OutOfTheWorld };
  struct Case {
    const char* name;
    Place place;
    bool gas;           // the gas pressed for a moment at the start (the clock starts)
    float failsBefore;  // seconds after the start; 0: never fails
    float notBefore;
  };
  const Case cases[] = {
      {"on the plain ground inside the marked edge", Place::InsideTheEdge, false, 4, 1.4f},
      {"on the plain ground past the marked edge", Place::PastTheEdge, false, 0.5f, 0},
      {"out of the world", Place::OutOfTheWorld, false, 0.2f, 0},
      {"resting on the ramp after the first gas", Place::Stay, true, 30.2f, 29.9f},
      {"waiting at the top without gas", Place::Stay, false, 0, 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.LoadSceneNow("Main");
    engine.RunFrame(1.0f / 60);
    Flow().StartGame();
    if (c.gas) {
      Car().m_GasButtonvalue = 1;
      engine.RunFrame(1.0f / 60);
      Car().m_GasButtonvalue = 0;
    }
    engine.RunFrame(1.0f / 60);
    ASSERT_TRUE(Referee().Edge());
    const FieldEdge edge = *Referee().Edge();
    const float midZ = (edge.min.y + edge.max.y) / 2;
    if (c.place == Place::InsideTheEdge) DropCarAt({edge.max.x - 2, 0, midZ}, 0.6f);
    if (c.place == Place::PastTheEdge) DropCarAt({edge.max.x + 3, 0, midZ}, 0.6f);
    if (c.place == Place::OutOfTheWorld) DropCarAt({0, -60, 0}, 0.6f);
    if (c.notBefore > 0) {
      Run(c.notBefore);
      EXPECT_EQ(Referee().RunVerdict(), RunReferee::Verdict::None);
    }
    if (c.failsBefore == 0) continue;
    Run(c.failsBefore - c.notBefore);
    EXPECT_EQ(Referee().RunVerdict(), RunReferee::Verdict::Failed);
    // The scene allows one continue, so the first failure offers the revive.
    EXPECT_EQ(Flow().GameState, eGameState::GamePreOver);
    EXPECT_EQ(Storage().GetCoinsAmount(), 0);
  }
}

// The time limit comes while the car is still coming to rest on a tile: the tile counts.
TEST_F(RefereeScene, ACarSettlingOnATileWhenTimeRunsOutKeepsItsTile) {
  Flow().StartGame();
  Car().m_GasButtonvalue = 1;
  engine.RunFrame(1.0f / 60);
  Car().m_GasButtonvalue = 0;
  Run(29.3f);
  const ScoreObj& tile = BestTile();
  DropCarAt(tile.Object().Position(), 0.8f);
  Run(0.5f);
  ASSERT_EQ(Car().State, CarState::Ground);
  EXPECT_EQ(Referee().RunVerdict(), RunReferee::Verdict::None);
  Run(0.5f);
  EXPECT_EQ(Referee().RunVerdict(), RunReferee::Verdict::Completed);
  EXPECT_EQ(Storage().GetCurrentScore(), tile.scoreInt);
}

// A car coming down just short of the field, or rolling in along the ground, climbs the tiles'
// front edge as a low kerb and is judged by the tile it comes to rest on; in a later round too,
// whose front row of tiles is left out.
TEST_F(RefereeScene, ACarComingInShortOfTheFieldClimbsOntoTheTiles) {
  struct Case {
    const char* name;
    int level;      // 8 and 20: the Classic layout, the second time without its lowest tiles
    float shortBy;  // from the car's nose to the tiles' front edge
    float height;   // of the car's origin above the ground
    sky::Vec3 velocity;
  };
  const Case cases[] = {
      {"rolling in along the ground", 8, 4, 0.6f, {0, 0, 6}},
      {"a hard landing just short", 8, 0.5f, 1.2f, {0, -14, 20}},
      {"a hard landing a car length short", 8, 3, 1.2f, {0, -14, 20}},
      {"the same in the second round", 20, 3, 1.2f, {0, -14, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sky::SettingsStore::ResetCurrent();
    sky::SettingsStore::Current().SetInt("HighScoreLevel", c.level);
    engine.LoadSceneNow("Main");
    engine.RunFrame(1.0f / 60);
    Flow().StartGame();
    engine.RunFrame(1.0f / 60);
    const std::vector<ScoreObj*> tiles = Car().targetObj->GetComponentsInChildren<ScoreObj>(false);
    const ScoreObj* front = nullptr;
    for (const ScoreObj* tile : tiles)
      if (!front || tile->Object().Position().z < front->Object().Position().z) front = tile;
    ASSERT_TRUE(front);
    const float half = front->Object().GetComponent<sky::BoxCollider>()->Size().z / 2;
    const sky::Vec3 at = front->Object().Position();
    constexpr float kHalfCar = 2;
    PlaceCar({at.x, c.height, at.z - half - kHalfCar - c.shortBy}, c.velocity);
    Run(12);
    const sky::Vec3 rest = Car().Object().Position();
    ASSERT_EQ(Referee().RunVerdict(), RunReferee::Verdict::Completed)
        << "the car came to rest at z " << rest.z << ", the tiles begin at " << at.z - half;
    const ScoreObj* under = nullptr;
    for (const ScoreObj* tile : tiles) {
      const sky::Vec3 p = tile->Object().Position();
      if (std::abs(rest.x - p.x) <= half && std::abs(rest.z - p.z) <= half) under = tile;
    }
    ASSERT_TRUE(under) << "at rest at z " << rest.z;
    EXPECT_EQ(Storage().GetCurrentScore(), under->scoreInt);
  }
}

// Rest, a bounce, rest again: the settle time counts from the second rest.
TEST_F(RefereeScene, TheSettleTimeRestartsWhenARestingCarMovesAgain) {
  Flow().StartGame();
  engine.RunFrame(1.0f / 60);
  const FieldEdge edge = *Referee().Edge();
  DropCarAt({edge.max.x - 2, 0, (edge.min.y + edge.max.y) / 2}, 0.6f);
  const float settle = Referee().m_SettleTime;
  // At rest for a quarter second (not just at the top of the hop).
  constexpr int kRestFrames = 15;
  const auto runUntilAtRest = [&] {
    for (int i = 0, still = 0; i < 600; ++i) {
      engine.RunFrame(1.0f / 60);
      const bool resting = Car().State == CarState::Ground &&
                           glm::length(Car().m_Rigidbody->Velocity()) < Referee().m_SettleSpeed;
      still = resting ? still + 1 : 0;
      if (still == kRestFrames) return true;
    }
    return false;
  };
  const float rested = kRestFrames / 60.0f;
  ASSERT_TRUE(runUntilAtRest());
  Run(settle - rested - 0.5f);
  Car().m_Rigidbody->SetVelocity({0, 3, 0});  // a bounce
  engine.RunFrame(1.0f / 60);
  ASSERT_TRUE(runUntilAtRest());
  Run(settle - rested - 0.2f);
  EXPECT_EQ(Referee().RunVerdict(), RunReferee::Verdict::None);
  Run(0.5f);
  EXPECT_EQ(Referee().RunVerdict(), RunReferee::Verdict::Failed);
}

// A load the referee did not ask for (the reload button) starts from the stored progress, not
// from the level an earlier load carried.
TEST_F(RefereeScene, TheCarriedLevelIsTakenOnce) {
  Storage().SetCurrentLevel(4);
  Storage().SetCurrentLevel(3);  // the debug tools' previous level
  Flow().StartGame();
  Flow().ResetGame();
  engine.RunFrame(1.0f / 60);
  engine.RunFrame(1.0f / 60);
  ASSERT_EQ(Storage().GetCurrentLevel(), 3);
  EXPECT_FALSE(RunReferee::Carried().level);
  const int reached = Storage().GetHighScoreLevel();
  ASSERT_NE(reached, 3);
  Car().OnButtonClick("Realod");
  engine.RunFrame(1.0f / 60);
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(Storage().GetCurrentLevel(), reached);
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
