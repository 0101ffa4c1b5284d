/*
 * Runs a routine on one engine while a newer engine is the current one, to show that the routine
 * follows the engine owning its component, and checks that asking for the current engine with none
 * alive ends the process with a message.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/RoutineSystem.h"

namespace {

using sky::Engine;

struct Owner : sky::Component {};

sky::Routine WaitOneSecond(bool& done) {
  co_await sky::Wait(1.0f);
  done = true;
}

TEST(EngineOwnership, SystemsRunOnTheirOwnEngineWhileAnotherIsCurrent) {
  Engine outer;
  auto* owner = outer.CreateObject("o").AddComponent<Owner>();
  bool done = false;
  sky::StartRoutine(*owner, WaitOneSecond(done));
  Engine inner;  // current from here on; its clock never moves
  ASSERT_EQ(&Engine::Current(), &inner);
  EXPECT_EQ(&outer.System<sky::RoutineSystem>().Owner(), &outer);
  // Three frames make 0.75 s, short of the one-second wait; the fourth makes 1.0 and resumes the
  // routine.
  outer.RunFrames(3, 0.25f);
  EXPECT_FALSE(done);
  outer.RunFrame(0.25f);
  EXPECT_TRUE(done);
  EXPECT_FALSE(inner.FindSystem<sky::RoutineSystem>());
}

TEST(EngineOwnershipDeathTest, CurrentWithNoEngineRunningSaysSo) {
  ASSERT_FALSE(Engine::HasCurrent());
  EXPECT_DEATH(
      {
        sky::Log::SetConsoleEnabled(true);  // the test run keeps the console quiet
        Engine::Current();
      },
      "Engine::Current\\(\\) called with no engine running");
}

}  // namespace
