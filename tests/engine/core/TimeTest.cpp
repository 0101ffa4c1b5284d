/*
 * Runs an engine frame by frame and checks what the global Time functions report, both after a
 * frame and from inside a component's callbacks. Those functions take no engine argument, yet each
 * test builds its own Engine and expects the clocks and frame count to start from zero.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace {

// What a component reads through the Time functions in each moment.
struct TimeReader : sky::Component {
  std::vector<float> tickDeltas, physicsDeltas;
  std::vector<double> physicsNows;
  void OnTick() override { tickDeltas.push_back(sky::Time::Delta()); }
  void OnPhysicsTick() override {
    physicsDeltas.push_back(sky::Time::Delta());
    physicsNows.push_back(sky::Time::Now());
  }
};

TEST(Time, ScaledAndUnscaledClocksFrameCountAndTheDeltaCap) {
  sky::Engine engine;
  EXPECT_FLOAT_EQ(sky::Time::FixedDelta(), 0.02f);
  EXPECT_EQ(sky::Time::TargetFrameRate(), -1);
  sky::Time::SetTargetFrameRate(60);
  EXPECT_EQ(sky::Time::TargetFrameRate(), 60);

  sky::Time::SetTimeScale(0.5f);
  engine.RunFrame(0.1f);
  EXPECT_FLOAT_EQ(sky::Time::Delta(), 0.05f);
  EXPECT_FLOAT_EQ(sky::Time::UnscaledDelta(), 0.1f);
  engine.RunFrame(1.0f);  // a long stall counts as at most a third of a second
  EXPECT_FLOAT_EQ(sky::Time::UnscaledDelta(), sky::Time::kMaxDelta);
  // The scale applies after the cap: 0.1 * 0.5 = 0.05 for the first frame, then kMaxDelta * 0.5
  // for the stalled one, not 1.0 * 0.5.
  EXPECT_NEAR(sky::Time::Now(), 0.05 + sky::Time::kMaxDelta * 0.5, 1e-6);
  EXPECT_NEAR(sky::Time::UnscaledNow(), 0.1 + sky::Time::kMaxDelta, 1e-6);
  EXPECT_EQ(sky::Time::FrameCount(), 2u);

  sky::Time::SetTimeScale(-3);  // a negative scale would run time backwards
  EXPECT_EQ(sky::Time::TimeScale(), 0.0f);
  engine.RunFrame(0.1f);
  EXPECT_EQ(sky::Time::Delta(), 0.0f);
  EXPECT_FLOAT_EQ(sky::Time::UnscaledDelta(), 0.1f);
  EXPECT_EQ(sky::Time::FrameCount(), 3u);
}

TEST(Time, PhysicsTicksSeeTheFixedStepAndTheFixedClock) {
  sky::Engine engine;
  auto* reader = engine.CreateObject("o").AddComponent<TimeReader>();
  // 0.05 s holds two whole steps of 0.02 and leaves 0.01 over, so physics ticks twice while the
  // frame tick runs once with the full 0.05.
  engine.RunFrame(0.05f);
  EXPECT_EQ(reader->physicsDeltas, (std::vector<float>{0.02f, 0.02f}));
  ASSERT_EQ(reader->physicsNows.size(), 2u);
  // Inside a physics tick the clock stands at the end of that step, so the first reads 0.02 and
  // not 0.
  EXPECT_NEAR(reader->physicsNows[0], 0.02, 1e-6);
  EXPECT_NEAR(reader->physicsNows[1], 0.04, 1e-6);
  EXPECT_EQ(reader->tickDeltas, (std::vector<float>{0.05f}));
}

}  // namespace
