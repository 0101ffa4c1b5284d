/*
 * Checks the easing functions and the text names of the tween enums without running an engine.
 * Each curve is held to the contract tweens rely on, 0 at the start and 1 at the end, then sampled
 * at points worked out by hand. The parse functions are tested against the name functions, and on
 * failure they must leave the output argument as it was.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace {

using sky::Ease;

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndRoundTripsItsName) {
  // Walks the enum by number, so the curves must stay contiguous from zero with Count last.
  for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
    const Ease ease = static_cast<Ease>(i);
    SCOPED_TRACE(sky::EaseName(ease));
    EXPECT_NEAR(sky::EaseValue(ease, 0), 0, 1e-5);
    EXPECT_NEAR(sky::EaseValue(ease, 1), 1, 1e-5);
    Ease parsed = Ease::Linear;
    ASSERT_TRUE(sky::ParseEase(sky::EaseName(ease), parsed));
    EXPECT_EQ(parsed, ease);
  }
  // Matching is case-sensitive: "outquad" must fail.
  Ease unchanged = Ease::OutCirc;
  EXPECT_FALSE(sky::ParseEase("outquad", unchanged));
  EXPECT_EQ(unchanged, Ease::OutCirc);
}

TEST(Ease, ClockAndLoopKindNamesRoundTrip) {
  for (auto clock : {sky::TweenClock::Frame, sky::TweenClock::AfterTick, sky::TweenClock::Physics,
                     sky::TweenClock::Manual}) {
    sky::TweenClock parsed = sky::TweenClock::Frame;
    ASSERT_TRUE(sky::ParseTweenClock(sky::TweenClockName(clock), parsed));
    EXPECT_EQ(parsed, clock);
  }
  for (auto kind :
       {sky::LoopKind::Restart, sky::LoopKind::BackAndForth, sky::LoopKind::Incremental}) {
    sky::LoopKind parsed = sky::LoopKind::Restart;
    ASSERT_TRUE(sky::ParseLoopKind(sky::LoopKindName(kind), parsed));
    EXPECT_EQ(parsed, kind);
  }
  sky::LoopKind kind = sky::LoopKind::Incremental;
  EXPECT_FALSE(sky::ParseLoopKind("Yoyo", kind));
  EXPECT_EQ(kind, sky::LoopKind::Incremental);
}

TEST(Ease, KnownPointsOfTheCurves) {
  struct Case {
    Ease ease;
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},        {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.5f, 0.5f},    {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::InQuint, 0.5f, 0.03125f},   {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::InOutSine, 0.5f, 0.5f},     {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},   {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::InCirc, 0.5f, 0.1339746f},  {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f}, {Ease::InOutBounce, 0.5f, 0.5f},
      {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(sky::EaseName(c.ease));
    EXPECT_NEAR(sky::EaseValue(c.ease, c.t), c.expected, 1e-5);
  }
}

TEST(Ease, BackAndElasticOvershoot) {
  // Starts at the opposite extremes so the first samples replace them. Each bound is shared by two
  // curves, so one overshooting curve is enough to meet it.
  float lowest = 1, highest = 0;
  for (float t = 0; t <= 1; t += 0.01f) {
    lowest =
        std::min({lowest, sky::EaseValue(Ease::InBack, t), sky::EaseValue(Ease::InElastic, t)});
    highest =
        std::max({highest, sky::EaseValue(Ease::OutBack, t), sky::EaseValue(Ease::OutElastic, t)});
  }
  EXPECT_LT(lowest, -0.05f);
  EXPECT_GT(highest, 1.05f);
}

}  // namespace
