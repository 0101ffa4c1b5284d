/*
 * Checks when a computer car opens into its Fly state and what it does once there. Each test
 * builds an AiWorld, places the car relative to a path, feeds a touch if the case needs one, runs
 * frames and reads the controller's state. Opening takes a finger down, a distance of more than 50
 * from the path, progress beyond 0.9 and wheels off the ground, so the tests meet three of these
 * and vary the fourth. Touch input goes through the current Input, which the world clears when it
 * is destroyed.
 */
#include "gameplay/AIController.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/SplinePath.h"
#include "engine/ui/Input.h"
#include "engine/vehicle/CarController.h"
#include "framework/GameManagerBase.h"

namespace {

// A computer car above a straight path along +Z from z = 0 to z = 100, with no ground.
struct AiWorld {
  sky::Engine engine;
  sky::SplinePath* path = nullptr;
  sky::Rigidbody* body = nullptr;
  sky::CarController* car = nullptr;
  AIController* ai = nullptr;

  // Gravity is off, so the car stays where a test puts it, and there is no ground for the wheels
  // to find. The closing frame means a test starts from a world that has already ticked once.
  AiWorld() {
    sky::Log::SetConsoleEnabled(false);
    path = engine.CreateObject("Path").AddComponent<sky::SplinePath>();
    path->points = {{0, 0, 0}, {0, 0, 50}, {0, 0, 100}};
    sky::SceneObject& carObject = engine.CreateObject("Rival");
    carObject.SetPosition({0, 200, 50});
    carObject.AddComponent<sky::BoxCollider>()->SetSize({1.8f, 0.6f, 4});
    body = carObject.AddComponent<sky::Rigidbody>();
    body->SetMass(1200);
    body->SetUseGravity(false);
    car = carObject.AddComponent<sky::CarController>();
    car->AddFourWheels(0.8f, 1.3f, -1.3f, -0.3f, 0.35f);
    ai = carObject.AddComponent<AIController>();
    ai->m_Computer = path;
    ai->Ai_car_controller = car;
    engine.RunFrame(0.02f);
  }
  // Lifts a finger that a test left down, so that the next world does not begin with a touch.
  ~AiWorld() { sky::Input::Current().Clear(); }

  // Runs frames after the move so that the controller has ticked at the new position before a test
  // reads its state. With a finger already down, this call may itself open the car.
  void Place(sky::Vec3 at) {
    body->SetPosition(at);
    engine.RunFrames(2, 0.02f);
  }
  void Finger(bool down) {
    sky::Input::Current().FeedTouch(
        0, down ? sky::PointerSample::Kind::Down : sky::PointerSample::Kind::Up, {10, 10});
  }
};

}  // namespace

// The value is a fraction from 0 to 1: the nearest path point to (3, 0, 25) is (0, 0, 25), and 25
// of 100 gives 0.25. Without a path it is 0.
TEST(AIControllerTest, ProgressIsThePercentOfTheNearestPathPoint) {
  AiWorld w;
  w.Place({3, 0, 25});
  EXPECT_NEAR(w.ai->m_Progress(), 0.25f, 0.01f);
  w.ai->m_Computer = nullptr;
  EXPECT_EQ(w.ai->m_Progress(), 0);
}

TEST(AIControllerTest, LevelStartPutsTheCarOnItsRamp) {
  AiWorld w;
  EXPECT_EQ(w.ai->Ai_state, AIController::AiCarState::Default);
  GameManagerBase::OnLevelStarted.Invoke();
  EXPECT_EQ(w.ai->Ai_state, AIController::AiCarState::Ramp);
}

// The table varies the finger, the distance and the progress; the fourth condition, being off the
// ground, holds in each row and has its own test below. From (0, 60, 120) to the path's end is
// about 63, while exactly 50 does not count as far enough.
TEST(AIControllerTest, OpensOnlyWhenAllFourConditionsHold) {
  struct Case {
    const char* name;
    sky::Vec3 at;
    bool finger;
    bool opens;
  } cases[] = {
      // Past the end of the path: progress 1, nearest point the end (0, 0, 100).
      {"far off the end, finger down", {0, 60, 120}, true, true},
      {"far off the end, no finger", {0, 60, 120}, false, false},
      {"exactly 50 from the path", {0, 50, 100}, true, false},
      {"just over 50", {0, 50.01f, 100}, true, true},
      {"far off but at 0.5 of the path", {0, 80, 50}, true, false},
  };
  for (const Case& c : cases) {
    // A new world for each row, because a car that has opened would carry its Fly state into the
    // next. The finger goes down before Place, whose frames make the decision.
    AiWorld w;
    w.Finger(c.finger);
    w.Place(c.at);
    EXPECT_EQ(w.ai->Ai_state == AIController::AiCarState::Fly, c.opens) << c.name;
    if (c.opens) {
      EXPECT_FLOAT_EQ(w.body->Drag(), 10) << c.name;
      EXPECT_FLOAT_EQ(w.body->AngularDrag(), 0.75f) << c.name;
    }
  }
}

TEST(AIControllerTest, ProgressOfExactlyPointNineDoesNotOpen) {
  // A path bent at z = 90 so that a point straight above it projects at exactly 0.9.
  AiWorld w;
  w.path->points = {{0, 0, 0}, {0, 0, 90}};
  w.Finger(true);
  w.Place({0, 60, 90});  // progress 1 on this path: opens
  EXPECT_EQ(w.ai->Ai_state, AIController::AiCarState::Fly);

  AiWorld v;
  v.path->points = {{0, 0, 0}, {0, 0, 90}, {0, 0, 100}};
  v.Finger(true);
  // The finger is down and the car is 200 from the path, so progress of 90 / 100 = 0.9 is the one
  // thing keeping it closed. This shows that the limit itself is excluded.
  v.Place({0, 200, 90});
  ASSERT_NEAR(v.ai->m_Progress(), 0.9f, 1e-6f);
  EXPECT_NE(v.ai->Ai_state, AIController::AiCarState::Fly);
}

// With the path raised to 60, a car resting on the ground at z = 120 is about 63 from the path's
// end and at progress 1. Once the finger is down, the grounded wheels alone must keep it closed.
// It settles for a second without a finger so that it cannot open while still dropping.
TEST(AIControllerTest, OnItsWheelsItNeverOpens) {
  AiWorld w;
  sky::SceneObject& ground = w.engine.CreateObject("Ground");
  ground.SetPosition({0, -0.5f, 120});
  ground.AddComponent<sky::BoxCollider>()->SetSize({400, 1, 400});
  w.body->SetUseGravity(true);
  w.path->points = {{0, 60, 0}, {0, 60, 50}, {0, 60, 100}};  // the path runs 60 above
  w.Place({0, 0.57f, 120});
  w.engine.RunFrames(50, 0.02f);
  ASSERT_TRUE(w.car->IsGrounded());
  w.Finger(true);
  w.engine.RunFrames(50, 0.02f);
  EXPECT_NE(w.ai->Ai_state, AIController::AiCarState::Fly);
}

TEST(AIControllerTest, OnceOpenItLogsOnEveryTick) {
  AiWorld w;
  w.Finger(true);
  w.Place({0, 60, 120});
  ASSERT_EQ(w.ai->Ai_state, AIController::AiCarState::Fly);
  // Capturing starts after the car has opened, so the count covers just the five frames that
  // follow, one line for each.
  sky::LogCapture capture;
  w.engine.RunFrames(5, 0.02f);
  EXPECT_EQ(capture.CountOf("Enter in Ai Fly is :: "), 5u);
}

// Pitch 45 is cut to 30, yaw 300 (that is, -60) is cut to 330 (-30), and roll 20 becomes 0, all in
// a single call. Comparing the angle between rotations avoids depending on how Euler angles are
// written.
TEST(AIControllerTest, FlyMovementLimitsPitchAndYawAndLevelsRoll) {
  AiWorld w;
  w.body->SetRotation(sky::Math::FromEuler({45, 300, 20}));
  w.engine.RunFrame(0.02f);
  w.ai->FlyMovemntCar();
  w.engine.RunFrame(0.02f);
  EXPECT_LT(sky::Math::Angle(w.body->Rotation(), sky::Math::FromEuler({30, 330, 0})), 0.1f);
}
