/*
 * Checks that a crate bursts when a car enters its trigger, that a new level makes it whole, and
 * that a completed level throws confetti. The objects are built by hand, and the tests act by
 * sending a trigger contact or invoking a GameManagerBase event, then read the result at once.
 * Those events are static and shared between tests, so they are reset before and after each one.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "framework/GameManagerBase.h"
#include "gameplay/BreakableCrate.h"
#include "gameplay/LevelConfetti.h"

namespace {

class BreakableCrateTest : public testing::Test {
 protected:
  // The children are created before the SetRefs calls, since no reference such as crate->splinters
  // is assigned by hand here. The exploding part is set up before the crate.
  void SetUp() override {
    GameManagerBase::ResetEvents();
    engine.BeginBatch();
    auto& root = engine.CreateObject("Crate1");
    root.AddComponent<sky::BoxCollider>()->SetTrigger(true);
    trigger = root.AddComponent<TriggerCheckBase>();
    trigger->TagsToCheck = {eTags::Car};
    exploding = root.AddComponent<ExplodingObjectBase>();
    model = &engine.CreateObject("Model", &root);
    auto& pieces = engine.CreateObject("Exploded Model", &root);
    engine.CreateObject("Piece0", &pieces).AddComponent<sky::Rigidbody>();
    // A rate of 0 keeps the system from emitting by itself, so the 30 particles counted later come
    // from the burst.
    engine.CreateObject("Splinters", &root).AddComponent<sky::ParticleSystem>()->rateOverTime = 0;
    crate = root.AddComponent<BreakableCrate>();
    exploding->SetRefs();
    crate->SetRefs();
    engine.EndBatch();
  }
  void TearDown() override { GameManagerBase::ResetEvents(); }
  // Delivers the contact directly instead of moving a body into the crate, so no physics step is
  // needed. Each call makes a new car object with the given tag.
  void Drive(const std::string& tag) {
    auto& car = engine.CreateObject("Car");
    car.SetTag(tag);
    engine.SendTrigger(crate->Object(), sky::TriggerPhase::Enter,
                       *car.AddComponent<sky::BoxCollider>());
  }

  sky::Engine engine;
  TriggerCheckBase* trigger = nullptr;
  ExplodingObjectBase* exploding = nullptr;
  BreakableCrate* crate = nullptr;
  sky::SceneObject* model = nullptr;
};

// The untagged car comes first, to show that the tag decides: TagsToCheck holds just Car. The
// second burst proves that the restart restored the crate's behaviour and not merely its look.
TEST_F(BreakableCrateTest, ACarDrivingInBurstsItAndANewRunMakesItWhole) {
  Drive("Untagged");
  EXPECT_FALSE(crate->IsBurst());
  Drive("Car");
  EXPECT_TRUE(crate->IsBurst());
  EXPECT_FALSE(model->IsActiveSelf());
  EXPECT_EQ(crate->splinters->ParticleCount(), 30u);
  GameManagerBase::OnLevelStarted.Invoke();
  EXPECT_FALSE(crate->IsBurst());
  EXPECT_TRUE(model->IsActiveSelf());
  EXPECT_FALSE(trigger->IsActive);
  Drive("Car");  // and it bursts again
  EXPECT_TRUE(crate->IsBurst());
}

TEST(LevelConfettiTest, ACompletedLevelThrowsConfetti) {
  GameManagerBase::ResetEvents();
  sky::Engine engine;
  auto& object = engine.CreateObject("Confetti");
  auto* ps = object.AddComponent<sky::ParticleSystem>();
  // With neither play on awake nor a steady rate, the count stays 0 through a frame, and any
  // particle must come from the event.
  ps->playOnAwake = false;
  ps->rateOverTime = 0;
  auto* confetti = object.AddComponent<LevelConfetti>();
  confetti->SetRefs();
  engine.RunFrame(0.02f);
  EXPECT_EQ(ps->ParticleCount(), 0u);
  GameManagerBase::OnLevelCompleted.Invoke();
  // Compared with the component's own burst value, so tuning that number does not break the test.
  EXPECT_EQ(ps->ParticleCount(), static_cast<std::size_t>(confetti->burst));
  GameManagerBase::ResetEvents();
}

}  // namespace
