// A rival that still leaves the world is taken out of the scene, and says so.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "framework/GameManager.h"
#include "gameplay/AIController.h"
#include "gameplay/RivalRace.h"
#include "tests/gameplay/MainSceneRun.h"

namespace {

using RivalRaceScene = MainSceneRun;

TEST_F(RivalRaceScene, ARivalBelowTheWorldFloorIsRemoved) {
  GameManager::Instance()->StartGame();
  const auto rivals = engine.FindAll<AIController>();
  ASSERT_EQ(rivals.size(), 2u);
  RivalRace* fallen = rivals[0]->Object().GetComponent<RivalRace>();
  RivalRace* other = rivals[1]->Object().GetComponent<RivalRace>();
  ASSERT_TRUE(fallen && other);
  rivals[0]->Object().GetComponent<sky::Rigidbody>()->SetPosition({0, fallen->m_WorldFloor - 5, 0});
  engine.RunFrames(3, 1.0f / 60);
  EXPECT_EQ(fallen->CurrentStage(), RivalRace::Stage::Removed);
  EXPECT_FALSE(fallen->Object().IsActiveSelf());
  EXPECT_EQ(other->CurrentStage(), RivalRace::Stage::Waiting);  // no gas yet
  EXPECT_TRUE(other->Object().IsActiveSelf());
}

}  // namespace
