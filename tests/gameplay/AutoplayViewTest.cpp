// What a player sees over a whole autoplayed run of the Main scene: the drawing camera never
// stands inside anything and always sees the car; the rivals wait in view for the player's
// first gas, race down and come to rest on the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/assets/JsonAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Input.h"
#include "engine/vehicle/ChaseCamera.h"
#include "gameplay/AIController.h"
#include "gameplay/AutoPlayer.h"
#include "gameplay/PlayerController.h"
#include "gameplay/RivalRace.h"
#include "gameplay/ScoreObj.h"

namespace {

// Drives the Main scene with an automatic player at 60 frames a second and hands each finished
// frame to the test's own check. SetUp loads the scene and then adds the driver as an engine
// system; Play steps the engine until the run asks to quit. The checks mostly count or record what
// they see, and the tests judge the totals after Play returns. Camera, car and rivals are looked
// up once before Play and used throughout, so the scene must stay loaded for the whole run.
struct AutoplayView : ::testing::Test {
  sky::Engine engine;
  AutoPlayer* player = nullptr;

  void SetUp() override {
    sky::Log::SetConsoleEnabled(false);
    sky::InstallJsonAssets(engine);
    engine.System<sky::Input>().SetScreen(540, 960, 160);
    // Seeded before the scene loads, so random draws made while loading or playing start from the
    // same state.
    sky::Random::Seed(4);
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    player = &engine.AddSystem(std::make_unique<AutoPlayer>(engine));
  }

  // Runs the whole autoplayed run, calling `check` after every frame.
  template <typename Check>
  void Play(Check check) {
    // The cap is 60 * 40 = 2400 frames, or 40 seconds of game time; a run that never asks to quit
    // fails the assertion below instead of hanging.
    for (int frame = 0; frame < 60 * 40 && !engine.QuitRequested(); ++frame) {
      engine.RunFrame(1 / 60.0f);
      check(frame);
    }
    ASSERT_TRUE(engine.QuitRequested()) << "the run did not end";
    ASSERT_EQ(PlayerController::Instance()->State, CarState::Ground) << "the run ended early";
    ASSERT_EQ(player->CurrentPhase(), AutoPlayer::Phase::Done);
  }
};

bool Inside(const sky::Collider& c, const sky::Vec3& point) {
  // Undoes the shape's offset and then its rotation. Scale is not divided out, so the local point
  // keeps world lengths.
  const sky::Vec3 local = glm::inverse(c.Object().Rotation()) * (point - c.ShapePosition());
  return c.ContainsShapePoint(local);
}

TEST_F(AutoplayView, CameraStaysOutsideEverythingAndSeesTheCar) {
  sky::ChaseCamera& camera = sky::ChaseCamera::Instance();
  PlayerController& car = *PlayerController::Instance();
  const auto colliders = engine.FindAll<sky::Collider>();
  int inside = 0, hidden = 0;
  Play([&](int frame) {
    const sky::Vec3 eye = camera.Object().Position();
    for (const sky::Collider* c : colliders)
      if (c->IsEnabled() && !c->IsTrigger() && Inside(*c, eye)) {
        // Three frames at most are printed, but the count goes on for the final check. The break
        // counts a frame once even when the camera is inside two colliders.
        if (++inside <= 3)
          ADD_FAILURE() << "frame " << frame << ": camera inside " << c->Object().Name();
        break;
      }
    const sky::Vec3 target = car.Object().Position();
    sky::RaycastHit hit;
    // The car is seen when the first thing the ray meets belongs to its rigidbody. A ray that
    // meets nothing counts as hidden too.
    const bool seen = sky::PhysicsWorld::Current().Raycast(eye, target - eye, 1000, hit) &&
                      hit.collider->AttachedRigidbody() == car.m_Rigidbody.Get();
    if (!seen && ++hidden <= 3)
      ADD_FAILURE() << "frame " << frame << ": car hidden behind "
                    << (hit.object ? hit.object->Name() : std::string("nothing"));
  });
  EXPECT_EQ(inside, 0);
  EXPECT_EQ(hidden, 0);
}

// Whether a point is inside the drawing camera's view.
bool InView(const sky::SceneObject& camera, float fieldOfView, float aspect, sky::Vec3 point) {
  const sky::Vec3 local = glm::inverse(camera.Rotation()) * (point - camera.Position());
  if (local.z <= 0) return false;
  // Half the visible height at depth z is z * tan(fov / 2), and half the width is that times the
  // aspect. With 60 degrees, aspect 0.5625 and z = 10, a point may lie up to 5.77 up or down and
  // 3.25 to either side.
  const float tanY = std::tan(glm::radians(fieldOfView) / 2), tanX = tanY * aspect;
  return std::abs(local.x) < local.z * tanX && std::abs(local.y) < local.z * tanY;
}

TEST_F(AutoplayView, RivalsWaitInViewRaceFromTheFirstGasAndComeToRestInsideTheWorld) {
  const auto rivals = engine.FindAll<AIController>();
  ASSERT_EQ(rivals.size(), 2u);
  sky::ChaseCamera& camera = sky::ChaseCamera::Instance();
  const auto* lens = camera.Object().GetComponent<sky::Camera>();
  ASSERT_TRUE(lens);
  PlayerController& car = *PlayerController::Instance();
  // Must match the 540 by 960 screen given in SetUp.
  const float aspect = 540.0f / 960.0f;
  std::vector<int> framesInView(rivals.size(), 0);
  std::vector<sky::Vec3> waitingAt;
  bool gasGiven = false, wholeCarsSeen = false;
  Play([&](int) {
    if (car.State != CarState::Ramp) return;
    // Latches: letting go of the gas later does not bring the waiting check back.
    gasGiven = gasGiven || car.m_GasButtonvalue != 0;
    if (waitingAt.empty()) {
      // The first frame of the level: all three cars are in the picture, nose to tail.
      wholeCarsSeen = true;
      for (const AIController* rival : rivals) {
        const sky::SceneObject& o = rival->Object();
        waitingAt.push_back(o.Position());
        for (const sky::Vec3 corner : {sky::Vec3(-0.9f, 0, -2), sky::Vec3(0.9f, 0, 2),
                                       sky::Vec3(-0.9f, 0, 2), sky::Vec3(0.9f, 0, -2)})
          wholeCarsSeen = wholeCarsSeen && InView(camera.Object(), lens->fieldOfView, aspect,
                                                  o.TransformPoint(corner));
      }
    }
    for (std::size_t i = 0; i < rivals.size(); ++i) {
      const sky::Vec3 at = rivals[i]->Object().Position();
      if (!gasGiven) {
        EXPECT_LT(glm::distance(at, waitingAt[i]), 0.2f) << "left before the gas";
      }
      framesInView[i] += InView(camera.Object(), lens->fieldOfView, aspect, at);
    }
  });
  EXPECT_TRUE(wholeCarsSeen);
  for (std::size_t i = 0; i < rivals.size(); ++i) {
    const sky::SceneObject& rival = rivals[i]->Object();
    SCOPED_TRACE(rival.Name());
    EXPECT_GE(framesInView[i], 60);  // a second of the race at least
    const RivalRace* race = rival.GetComponent<RivalRace>();
    ASSERT_TRUE(race);
    EXPECT_EQ(race->CurrentStage(), RivalRace::Stage::Resting);
    ASSERT_TRUE(race->RestingPlace());
    EXPECT_GT(glm::distance(*race->RestingPlace(), waitingAt[i]), 50);  // it raced
    sky::RaycastHit hit;
    // The tags below also reject a rival that came to rest on something else, such as a ramp.
    ASSERT_TRUE(sky::PhysicsWorld::Current().Raycast(rival.Position(), {0, -1, 0}, 50, hit));
    EXPECT_LT(hit.distance, 1.5f);  // down on the ground, not floating or falling
    EXPECT_TRUE(hit.collider->Tag() == "Ground" || hit.collider->Tag() == "ScoreObj")
        << hit.object->Name();
  }
}

}  // namespace
