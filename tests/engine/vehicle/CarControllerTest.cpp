/*
 * Simulates a car over spans of seconds and checks its behaviour by limits rather than by exact
 * paths: speed, gears, braking, reversing, ground contact, wheel positions and the figures it
 * reports. Most tests first run one second so that the car rests on its suspension, then set
 * inputs, which stay in force until changed, and run on. Exact values are expected only where the
 * car is frozen or a figure has a fixed value.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "tests/engine/vehicle/CarScene.h"

namespace sky {
namespace {

using testing_car::CarScene;
using testing_car::kTick;

TEST(CarControllerTest, ThrottleAcceleratesThroughTheGearsToATopSpeed) {
  CarScene scene;
  scene.Run(1);  // settle on the suspension
  ASSERT_TRUE(scene.car->IsGrounded());
  scene.car->input.throttle = 1;
  scene.Run(3);
  EXPECT_GT(scene.ForwardSpeed(), 10);
  EXPECT_NEAR(scene.car->Object().Position().x, 0, 0.1f);  // straight ahead
  scene.Run(70);
  // A reference to the live figures, so every read of f after a further run gives new values. The
  // top speed is copied below for that reason.
  const CarFigures& f = scene.car->figures;
  // Gears count from 0, so the last one is the number of ratios minus 1.
  EXPECT_EQ(f.gear, static_cast<int>(scene.car->gearRatios.size()) - 1);
  EXPECT_EQ(f.direction, 1);
  const float top = f.speedKmh;
  EXPECT_GT(top, 120);
  EXPECT_LT(top, 260);
  scene.Run(5);
  EXPECT_NEAR(scene.car->figures.speedKmh, top, 3);  // it has levelled off
  EXPECT_GT(f.engineRpm, scene.car->downshiftRpm);
  EXPECT_LE(f.engineRpm, scene.car->maxEngineRpm);
  EXPECT_LT(f.fuel, 60);
  EXPECT_GT(f.engineHeat, 20);
}

TEST(CarControllerTest, WithoutEngineOrFuelTheCarCoasts) {
  enum Cut { EngineOff, FuelInputZero, TankEmpty };
  for (Cut cut : {EngineOff, FuelInputZero, TankEmpty}) {
    SCOPED_TRACE(cut);
    CarScene scene;
    scene.Run(1);
    scene.car->input.throttle = 1;
    scene.Run(4);
    const float before = scene.ForwardSpeed();
    ASSERT_GT(before, 10);
    if (cut == EngineOff) scene.car->engineRunning = false;
    if (cut == FuelInputZero) scene.car->fuelInput = 0;
    if (cut == TankEmpty) scene.car->figures.fuel = 0;
    // Two spans show that the car keeps slowing, not just that it lost speed once. Throttle stays
    // at 1 throughout, so only the cut can be the cause.
    scene.Run(0.5f);
    const float mid = scene.ForwardSpeed();
    scene.Run(3);
    EXPECT_LT(mid, before);
    EXPECT_LT(scene.ForwardSpeed(), mid);
    EXPECT_GT(scene.ForwardSpeed(), before * 0.5f);  // rolls on, only resistance slows it
  }
}

TEST(CarControllerTest, HandbrakeStopsTheCar) {
  CarScene scene;
  scene.Run(1);
  scene.car->input.throttle = 1;
  scene.Run(4);
  ASSERT_GT(scene.ForwardSpeed(), 10);
  scene.car->input.throttle = 0;
  scene.car->input.handbrake = 1;
  scene.Run(6);
  // The absolute value also rules out a car that ends up rolling backwards.
  EXPECT_LT(std::abs(scene.ForwardSpeed()), 0.2f);
  EXPECT_TRUE(scene.car->figures.neutral);
}

TEST(CarControllerTest, NegativeThrottleBrakesThenReverses) {
  CarScene scene;
  scene.Run(1);
  scene.car->input.throttle = 1;
  scene.Run(2);
  scene.car->input.throttle = -1;
  // Half a second is too short to stop after two seconds of full throttle, so the direction must
  // still be forwards. It may change only once the car has slowed down.
  scene.Run(0.5f);
  EXPECT_EQ(scene.car->figures.direction, 1);  // still braking forwards
  scene.Run(6);
  EXPECT_EQ(scene.car->figures.direction, -1);
  EXPECT_LT(scene.ForwardSpeed(), -1);
}

TEST(CarControllerTest, GroundedFalseInTheAirAndTrueOnLanding) {
  CarScene scene(6);
  scene.Run(0.1f);
  EXPECT_FALSE(scene.car->IsGrounded());
  scene.Run(3);
  EXPECT_TRUE(scene.car->IsGrounded());
}

TEST(CarControllerTest, WheelVisualsFollowTheSuspensionAndSteering) {
  CarScene scene;
  scene.Run(1);
  SceneObject& frontLeft = *scene.car->wheels[0].visual;
  // In the car's own space the wheel's place does not depend on where the car stands or how it
  // leans.
  const Vec3 local = scene.car->Object().InverseTransformPoint(frontLeft.Position());
  EXPECT_NEAR(local.x, -0.8f, 0.01f);
  EXPECT_NEAR(local.z, 1.3f, 0.01f);
  // Between fully extended and fully compressed.
  EXPECT_GT(local.y, -0.3f - 0.01f);
  // The wheel hangs at -0.3 when fully extended and rises as the spring is compressed, by less
  // than the rest length.
  EXPECT_LT(local.y, -0.3f + scene.car->suspensionRestLength);

  scene.car->input.steering = 1;
  scene.car->input.throttle = 0.3f;
  scene.Run(1);
  // The wheel spins about its local X axis; steering turns that axis about the car's up.
  const Vec3 axle = frontLeft.Rotation() * Math::kRight;
  const Vec3 carRight = scene.car->Object().Right();
  // Both axes are flattened onto the ground so that body lean does not count. The absolute value
  // accepts an axle pointing either way, and the clamp keeps rounding from pushing the cosine
  // above 1, where acos gives NaN.
  const float angle = glm::degrees(
      std::acos(std::clamp(std::abs(glm::dot(glm::normalize(Vec3(axle.x, 0, axle.z)),
                                             glm::normalize(Vec3(carRight.x, 0, carRight.z)))),
                           0.0f, 1.0f)));
  EXPECT_NEAR(angle, scene.car->maxSteerAngle, 1);
  scene.Run(2);
  EXPECT_GT(scene.car->Object().Position().x, 0.5f);  // positive steering turns right (+X)
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

TEST(CarControllerTest, FrozenCarHoldsStillAndDrivesOnWhenReleased) {
  testing_car::CarScene scene;
  scene.Run(1);
  scene.car->input.throttle = 1;
  scene.Run(2);
  scene.body->SetKinematic(true);
  // Copies, to compare with the positions after two more seconds. The throttle stays at 1 all the
  // while, so the held car is being asked to drive.
  const Vec3 held = scene.car->Object().Position();
  const Vec3 wheel = scene.car->wheels[0].visual->Position();
  scene.Run(2);
  EXPECT_EQ(scene.car->Object().Position(), held);
  EXPECT_EQ(scene.car->wheels[0].visual->Position(), wheel);  // finite, where it was
  scene.body->SetKinematic(false);
  scene.Run(2);
  // No input is set again after the release: the throttle from before the freeze moves the car on,
  // by more than 2 units in two seconds.
  EXPECT_GT(scene.car->Object().Position().z, held.z + 2);
  EXPECT_TRUE(scene.car->IsGrounded());
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

// A dashboard must not show the last driving figures of a car that stands or whose engine is off.
TEST(CarControllerTest, FiguresOfAFrozenOrSwitchedOffCar) {
  struct Case {
    const char* name;
    bool freeze;
    bool engineOff;
    float kmh;  // < 0: still moving
    float rpm;
  };
  const Case cases[] = {
      {"frozen, engine running", true, false, 0, 900},
      {"frozen, engine off", true, true, 0, 0},
      {"rolling, engine off", false, true, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_car::CarScene scene;
    scene.Run(1);
    scene.car->input.throttle = 1;
    scene.Run(2);
    ASSERT_GT(scene.car->figures.speedKmh, 20);
    ASSERT_GT(scene.car->figures.engineRpm, 2000);
    if (c.freeze) scene.body->SetKinematic(true);
    if (c.engineOff) scene.car->engineRunning = false;
    // A single tick must be enough to replace the driving figures, which were above 20 km/h and
    // 2000 rpm just before.
    scene.Run(kTick);
    const CarFigures& f = scene.car->figures;
    // -1 only marks the rolling case and is not an expected speed. After one tick without the
    // engine the car must still do more than 20 km/h.
    if (c.kmh < 0)
      EXPECT_GT(f.speedKmh, 20);
    else
      EXPECT_EQ(f.speedKmh, c.kmh);
    EXPECT_EQ(f.engineRpm, c.rpm);
  }
  // A car standing on its springs, bouncing a little: no road speed.
  testing_car::CarScene scene;
  scene.Run(1);
  // Only vertical speed: 0.4 m/s is 0.4 x 3.6 = 1.44 km/h, so the limit of 0.5 would fail if
  // bouncing counted as road speed.
  scene.body->SetVelocity({0, 0.4f, 0});
  scene.Run(kTick);
  EXPECT_LT(scene.car->figures.speedKmh, 0.5f);
}

}  // namespace
}  // namespace sky
