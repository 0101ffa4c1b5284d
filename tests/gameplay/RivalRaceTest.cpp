// A rival that still leaves the world is taken out of the scene, and says so.
#include <gtest/gtest.h>

#include "engine/assets/JsonAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "framework/GameManager.h"
#include "framework/GameManagerBase.h"
#include "gameplay/AIController.h"
#include "gameplay/RivalRace.h"
#include "gameplay/RunReferee.h"

namespace {

TEST(RivalRaceScene, ARivalBelowTheWorldFloorIsRemoved) {
  sky::Log::SetConsoleEnabled(false);
  GameManagerBase::ResetEvents();
  RunReferee::ForgetCarryOver();
  sky::Engine engine;
  sky::InstallJsonAssets(engine);
  ASSERT_TRUE(engine.LoadSceneNow("Main"));
  engine.RunFrame(1.0f / 60);
  GameManager::Instance()->StartGame();
  const auto rivals = engine.FindAll<AIController>();
  ASSERT_EQ(rivals.size(), 2u);
  RivalRace* fallen = rivals[0]->Object().GetComponent<RivalRace>();
  RivalRace* other = rivals[1]->Object().GetComponent<RivalRace>();
  ASSERT_TRUE(fallen && other);
  rivals[0]->Object().GetComponent<sky::Rigidbody>()->SetPosition({0, fallen->m_WorldFloor - 5, 0});
  for (int i = 0; i < 3; ++i) engine.RunFrame(1.0f / 60);
  EXPECT_EQ(fallen->CurrentStage(), RivalRace::Stage::Removed);
  EXPECT_FALSE(fallen->Object().IsActiveSelf());
  EXPECT_EQ(other->CurrentStage(), RivalRace::Stage::Waiting);  // no gas yet
  EXPECT_TRUE(other->Object().IsActiveSelf());
  GameManagerBase::ResetEvents();
}

}  // namespace
