/*
 * Checks how the follow camera moves toward its player point and how it turns in each car state.
 * Two movements act on its position, one per frame and one per physics step, and the tests
 * separate them: a 0.01 s frame is too short for a physics step, while an m_speed of 0 stops the
 * frame movement. Rotation depends on the player car's State, which the tests set directly before
 * running a frame.
 */
#include "gameplay/CameraController.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "gameplay/PlayerController.h"

namespace {

// A car root with a "player" point below it, the player car component, and a camera.
struct CameraRig {
  // Members are built in the order they are declared, so the engine must stay first and car must
  // come before point, which takes it as its parent.
  sky::Engine engine;
  sky::SceneObject& car = engine.CreateObject("Car");
  sky::SceneObject& point = engine.CreateObject("CameraPoint", &car);
  sky::SceneObject& cameraObject = engine.CreateObject("FollowCamera");
  PlayerController* controller = car.AddComponent<PlayerController>();
  CameraController* camera = cameraObject.AddComponent<CameraController>();

  // Puts the point at (0, 2, 10) in the world and the camera at (0, 5, 0), about 10.4 apart. The
  // expected distances in the tests follow from these placements.
  CameraRig() {
    car.SetPosition({0, 0, 10});
    point.SetLocalPosition({0, 2, 0});
    cameraObject.SetPosition({0, 5, 0});
    camera->player = &point;
  }
};

float AngleTo(const sky::Quat& a, const sky::Quat& b) {
  return sky::Math::Angle(a, b);
}

}  // namespace

// The target is (0, 3, 9), so the camera has about 9.2 to go and a step of 1000 * 0.01 = 10 would
// overshoot. Exact equality shows that the step is cut to land on the target.
TEST(CameraControllerTest, FrameStepLandsExactlyOnTargetWhenClose) {
  CameraRig rig;
  rig.camera->offset = {0, 1, -1};
  rig.camera->m_speed = 1000;  // a step of 10 covers the 9.2 left
  rig.engine.RunFrame(0.01f);  // shorter than a physics step: the frame step alone
  const sky::Vec3 target = rig.point.Position() + rig.camera->offset;
  EXPECT_EQ(rig.cameraObject.Position(), target);
}

TEST(CameraControllerTest, FrameStepMovesAtMostSpeedTimesDelta) {
  CameraRig rig;
  rig.camera->m_speed = 1;
  const sky::Vec3 start = rig.cameraObject.Position();
  rig.engine.RunFrame(0.01f);
  EXPECT_NEAR(glm::length(rig.cameraObject.Position() - start), 0.01f, 1e-5f);
}

// One second of physics steps must cover more than half the way in a straight line to the point.
// The offset is left at its default, and the direction check relies on that being zero.
TEST(CameraControllerTest, ZeroOffsetBothStepsPullToPlayer) {
  CameraRig rig;
  rig.camera->m_speed = 0;  // leave the physics step alone to move it
  const sky::Vec3 start = rig.cameraObject.Position();
  rig.engine.RunFrames(50, 0.02f);
  const sky::Vec3 toPlayer = rig.point.Position() - start;
  const sky::Vec3 moved = rig.cameraObject.Position() - start;
  EXPECT_GT(glm::length(moved), 0.5f * glm::length(toPlayer));
  EXPECT_NEAR(glm::dot(glm::normalize(moved), glm::normalize(toPlayer)), 1, 1e-4f);
  EXPECT_NE(rig.camera->refPos, sky::Vec3(0, 0, 0));  // the carried smoothing velocity
}

// The camera must face the car's root, not the point 2 above it. Passing at speed 0 as well as 1
// shows that the turn on the ramp is not scaled by rotatespeed.
TEST(CameraControllerTest, OnRampLooksAtPlayersParentWhateverRotateSpeed) {
  for (float speed : {0.0f, 1.0f}) {
    CameraRig rig;
    rig.camera->rotatespeed = speed;
    rig.camera->m_speed = 0;
    rig.controller->State = CarState::Ramp;
    rig.engine.RunFrame(0.01f);
    const sky::Vec3 toCar = glm::normalize(rig.car.Position() - rig.cameraObject.Position());
    EXPECT_NEAR(glm::dot(rig.cameraObject.Forward(), toCar), 1, 1e-5f) << speed;
  }
}

// The offset rotation is taken on the first tick, so the camera is tilted before that frame runs.
// Speed 0 then leaves it still although the car has turned 90 degrees, and speed 1 reaches the
// full target in one frame. The point is a child of the car and turns with it. The second half
// uses Ground, which follows the same rule.
TEST(CameraControllerTest, InFlightTurnsWithTheCarByRotateSpeed) {
  CameraRig rig;
  rig.cameraObject.SetEulerAngles({10, 0, 0});
  rig.engine.RunFrame(0.01f);  // first tick: offsetRotation from the start placement
  const sky::Quat offsetRotation = rig.camera->offsetRotation;
  const sky::Quat start = rig.cameraObject.Rotation();

  rig.controller->State = CarState::Fly;
  rig.camera->rotatespeed = 0;
  rig.car.SetEulerAngles({0, 90, 0});
  rig.engine.RunFrame(0.01f);
  EXPECT_LT(AngleTo(rig.cameraObject.Rotation(), start), 0.01f);

  rig.controller->State = CarState::Ground;
  rig.camera->rotatespeed = 1;
  rig.engine.RunFrame(0.01f);
  EXPECT_LT(AngleTo(rig.cameraObject.Rotation(), rig.point.Rotation() * offsetRotation), 0.01f);
}
