/*
 * Runs the car's rule functions on plain values, with no engine or scene, so one call gives one
 * result to compare. Most tests loop over a local table and stream the row's name or input into
 * the failure message, so that a failing row can be found. Many rows sit exactly on a threshold or
 * just beside it, because whether the limit itself counts is part of the rule. The camera test
 * instead feeds each result into the next call.
 */
#include "gameplay/CarRules.h"

#include <gtest/gtest.h>

using CarRules::Detection;
using CarRules::RayReading;

TEST(CarRulesTest, ClampAngleHoldsBothBandsAroundZero) {
  struct Case {
    float angle, expected;
  } cases[] = {
      {10, 10},                // inside the lower band
      {45, 30},                // above the limit
      {180, 30},               // 180 is not "above 180": clamped to the upper limit
      {181, 330},              // just past half a turn: the band below zero
      {350, 350},              // inside the upper band
      {300, 330}, {-20, 340},  // negative input comes back in [0, 360)
  };
  // The band is -30 to 30 for every row, so its lower edge reads as 330 on the 0 to 360 scale.
  // That is why 300, which is above 180 and below 330, comes back as 330.
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(CarRules::ClampAngle(c.angle, -30, 30), c.expected) << c.angle;
}

// Angles above 180 come down by whole turns, so 181 gives 181 - 360 = -179. Negative input is
// returned as it is: -270 stays -270 and does not become 90.
TEST(CarRulesTest, WrapAngleKeepsSignOfInput) {
  struct Case {
    float angle, expected;
  } cases[] = {{0, 0}, {180, 180}, {181, -179}, {359, -1}, {720, 0}, {-90, -90}, {-270, -270}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(CarRules::WrapAngle(c.angle), c.expected) << c.angle;
}

TEST(CarRulesTest, DetectionTable) {
  struct Case {
    const char* name;
    CarState current;
    // The landing flag before the call. Rows that pass true expect true back, even on a ramp hit,
    // and with the flag set a ray that finds nothing no longer means Fly.
    bool touched;
    RayReading ray;
    float speed;
    Detection expected;
  } cases[] = {
      {"ramp while moving",
       CarState::Default,
       false,
       {true, "Ramp", 0.4f},
       0.51f,
       {CarState::Ramp, false}},
      {"ramp at exactly 0.5 keeps state",
       CarState::Default,
       false,
       {true, "Ramp", 0.4f},
       0.5f,
       {CarState::Default, false}},
      {"standing on ramp after start",
       CarState::Ramp,
       false,
       {true, "Ramp", 0.4f},
       0,
       {CarState::Ramp, false}},
      {"ground close", CarState::Fly, false, {true, "Ground", 0.99f}, 20, {CarState::Ground, true}},
      {"tile close", CarState::Fly, false, {true, "ScoreObj", 0.2f}, 5, {CarState::Ground, true}},
      {"ground at exactly 1 keeps flying",
       CarState::Fly,
       false,
       {true, "Ground", 1},
       5,
       {CarState::Fly, false}},
      {"no hit before landing", CarState::Ramp, false, {}, 30, {CarState::Fly, false}},
      {"other tag before landing",
       CarState::Ramp,
       false,
       {true, "Untagged", 0.1f},
       30,
       {CarState::Fly, false}},
      {"bounce after landing keeps ground",
       CarState::Ground,
       true,
       {},
       4,
       {CarState::Ground, true}},
      {"ramp hit after landing moves back",
       CarState::Ground,
       true,
       {true, "Ramp", 0.3f},
       2,
       {CarState::Ramp, true}},
  };
  for (const Case& c : cases) {
    Detection d = CarRules::DetectState(c.current, c.touched, c.ray, c.speed);
    EXPECT_EQ(d.state, c.expected.state) << c.name;
    EXPECT_EQ(d.isGroundTouch, c.expected.isGroundTouch) << c.name;
  }
}

// The last row breaks two limits at once, yaw -21 against 20 and roll -11 against 10. The yaw rule
// comes first, so hy becomes 0 and hr stays -1; the roll rule would have zeroed hr and kept the
// spin.
TEST(CarRulesTest, FlightInputLimitsFirstRuleWins) {
  // clampX 20 (yaw limit), clampY 40 (pitch limit), clampZ 10 (roll limit).
  struct Case {
    const char* name;
    float pitch, yaw, roll, h, v;
    // Expected pitch, yaw and roll inputs. The one horizontal value h feeds both yaw and roll, so
    // a yaw limit zeroes hy alone and a roll limit hr alone.
    float vp, hy, hr;
    bool stop;
  } cases[] = {
      {"free", 0, 0, 0, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, false},
      {"pitch below, pulling down", -41, 0, 0, 0.3f, -1, 0, 0.3f, 0.3f, true},
      {"pitch below but pushing up", -41, 0, 0, 0.3f, 1, 1, 0.3f, 0.3f, false},
      {"pitch between the limits is not held by clampX", -30, 0, 0, 0, -1, -1, 0, 0, false},
      {"yaw left", 0, -21, 0, -1, 0, 0, 0, -1, true},
      {"pitch above", 41, 0, 0, 0, 1, 0, 0, 0, true},
      {"yaw right", 0, 21, 0, 1, 0, 0, 0, 1, true},
      {"roll right keeps spin", 0, 0, 11, 1, 0, 0, 1, 0, false},
      {"roll left keeps spin", 0, 0, -11, -1, 0, 0, -1, 0, false},
      {"rule 2 before rule 6", 0, -21, -11, -1, 0, 0, 0, -1, true},
  };
  for (const Case& c : cases) {
    auto in = CarRules::LimitFlightInputs(c.pitch, c.yaw, c.roll, c.h, c.v, 20, 40, 10);
    EXPECT_FLOAT_EQ(in.pitch, c.vp) << c.name;
    EXPECT_FLOAT_EQ(in.yaw, c.hy) << c.name;
    EXPECT_FLOAT_EQ(in.roll, c.hr) << c.name;
    EXPECT_EQ(in.stopSpin, c.stop) << c.name;
  }
}

TEST(CarRulesTest, GlideForceScaledUnlessPulledBackByPointEight) {
  const sky::Vec3 f{0, 0, 1}, u{0, 1, 0};
  const sky::Vec3 base{0, -10, 11};  // 11 f - 10 u with s = 10
  struct Case {
    float v;
    // Multiplier on base: 10 x 0.5 = 5 normally, 1 from v = -0.8 downwards. So v = 0 expects y =
    // -50 and z = 55, and v = -0.8 expects -10 and 11.
    float factor;
  } cases[] = {{1, 10 * 0.5f}, {0, 5}, {-0.79f, 5}, {-0.8f, 1}, {-1, 1}};
  for (const Case& c : cases) {
    sky::Vec3 force = CarRules::GlideForce(f, u, 10, 0.5f, c.v);
    EXPECT_FLOAT_EQ(force.y, base.y * c.factor) << c.v;
    EXPECT_FLOAT_EQ(force.z, base.z * c.factor) << c.v;
  }
}

TEST(CarRulesTest, CameraIndexCycles) {
  // [a, b, c]: presses select b, c, a, b.
  int i = 0;
  int seen[4];
  for (int& s : seen) s = i = CarRules::NextCameraIndex(i, 3);
  EXPECT_EQ(seen[0], 1);
  EXPECT_EQ(seen[1], 2);
  EXPECT_EQ(seen[2], 0);
  EXPECT_EQ(seen[3], 1);
  // With a single entry the index must stay 0, or it would run past the end of the list.
  EXPECT_EQ(CarRules::NextCameraIndex(0, 1), 0);
}
