#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "gameplay/ClampRotation.h"
#include "gameplay/SimpleRotator.h"
#include "gameplay/SimpleRotatorV2.h"

namespace {

float YawAfterOneSecond(eUpdateType type) {
  sky::Engine engine;
  auto* rotator = engine.CreateObject("Fan").AddComponent<SimpleRotator>();
  rotator->UpdateType = type;
  rotator->Speed = 2;
  rotator->RotationVector = {0, 15, 0};
  engine.RunFrames(50, 0.02f);
  return rotator->Object().EulerAngles().y;
}

}  // namespace

TEST(SimpleRotatorTest, EveryMomentTurnsAtTheSameRate) {
  for (eUpdateType type :
       {eUpdateType::EveryFrame, eUpdateType::EveryPhysicsTick, eUpdateType::AfterFrame})
    EXPECT_NEAR(YawAfterOneSecond(type), 30, 0.01f) << static_cast<int>(type);
}

TEST(SimpleRotatorTest, PhysicsTickTurnsInFixedSteps) {
  sky::Engine engine;
  auto* rotator = engine.CreateObject("Fan").AddComponent<SimpleRotator>();
  rotator->UpdateType = eUpdateType::EveryPhysicsTick;
  rotator->Speed = 1;
  rotator->RotationVector = {0, 100, 0};
  engine.RunFrame(0.01f);  // half a physics step: no tick yet
  EXPECT_NEAR(rotator->Object().EulerAngles().y, 0, 1e-4f);
  engine.RunFrame(0.01f);
  EXPECT_NEAR(rotator->Object().EulerAngles().y, 2, 1e-3f);
}

TEST(SimpleRotatorTest, TurnsAboutItsOwnAxes) {
  sky::Engine engine;
  auto& wheel = engine.CreateObject("Wheel");
  wheel.SetEulerAngles({0, 90, 0});  // own x axis now points along world -z
  auto* rotator = wheel.AddComponent<SimpleRotatorV2>();
  rotator->Speed = 1;
  rotator->RotationVector = {30, 0, 0};
  engine.RunFrame(1.0f / 3.0f);
  const sky::Vec3 e = wheel.EulerAngles();
  EXPECT_NEAR(e.x, 10, 1e-3f);
  EXPECT_NEAR(e.y, 90, 1e-3f);
}

TEST(ClampRotationTest, ClampsLocalAnglesToTheDefaultBand) {
  struct Case {
    sky::Vec3 in, out;
  } cases[] = {{{45, -50, 20}, {30, -30, 10}}, {{10, 350, 5}, {10, -10, 5}}};
  for (const Case& c : cases) {
    sky::Engine engine;
    auto& obj = engine.CreateObject("Lamp");
    obj.AddComponent<ClampRotation>();
    obj.SetLocalEulerAngles(c.in);
    const sky::Quat before = obj.LocalRotation();
    engine.RunFrame(0.02f);
    EXPECT_LT(sky::Math::Angle(obj.LocalRotation(), sky::Math::FromEuler(c.out)), 0.01f);
    if (c.in == sky::Vec3{10, 350, 5}) {
      EXPECT_LT(sky::Math::Angle(obj.LocalRotation(), before), 0.01f);
    }
  }
}

TEST(ClampRotationTest, ClampAngleReadsBandInEitherOrder) {
  EXPECT_FLOAT_EQ(ClampRotation::ClampAngle(200, 30, -30), -30);  // 200 wraps to -160
  EXPECT_FLOAT_EQ(ClampRotation::ClampAngle(45, -30, 30), 30);
  EXPECT_FLOAT_EQ(ClampRotation::ClampAngle(-45, -30, 30), -30);
  EXPECT_FLOAT_EQ(ClampRotation::ClampAngle(390, 30, -30), 30);
}
