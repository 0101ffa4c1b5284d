// What a player sees over a whole autoplayed run of the Main scene: the drawing camera never
// stands inside anything and always sees the car; the rivals race down in view and come down
// on the same ground field.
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
#include "gameplay/ScoreObj.h"

namespace {

// Loads the Main scene and lets an AutoPlayer drive it to the end, while each test inspects the
// world after every frame through the callback it gives to Play.
struct AutoplayView : ::testing::Test {
  sky::Engine engine;
  AutoPlayer* player = nullptr;

  void SetUp() override {
    sky::Log::SetConsoleEnabled(false);
    sky::InstallJsonAssets(engine);
    // A portrait screen. The rival test passes the same 540 / 960 as the aspect of its view, so
    // change both together.
    engine.System<sky::Input>().SetScreen(540, 960, 160);
    // Seeded before the scene loads, so that random draws made during loading also repeat from run
    // to run.
    sky::Random::Seed(4);
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    player = &engine.AddSystem(std::make_unique<AutoPlayer>(engine));
  }

  // Runs the whole autoplayed run, calling `check` after every frame.
  template <typename Check>
  void Play(Check check) {
    // The limit of 2400 frames at 1/60 s is 40 seconds of game time. It keeps a run that never
    // asks to quit from hanging the test.
    for (int frame = 0; frame < 60 * 40 && !engine.QuitRequested(); ++frame) {
      engine.RunFrame(1 / 60.0f);
      check(frame);
    }
    // A failed ASSERT here returns from Play and not from the calling test, which goes on to its
    // own checks. Expect further failures after this one.
    ASSERT_TRUE(engine.QuitRequested()) << "the run did not end";
    ASSERT_EQ(PlayerController::Instance()->State, CarState::Ground) << "the run ended early";
    ASSERT_EQ(player->CurrentPhase(), AutoPlayer::Phase::Done);
  }
};

// Brings the point into the collider's own axes by subtracting the shape's centre and then undoing
// the object's rotation, since ContainsShapePoint is given local coordinates.
bool Inside(const sky::Collider& c, const sky::Vec3& point) {
  const sky::Vec3 local = glm::inverse(c.Object().Rotation()) * (point - c.ShapePosition());
  return c.ContainsShapePoint(local);
}

TEST_F(AutoplayView, CameraStaysOutsideEverythingAndSeesTheCar) {
  sky::ChaseCamera& camera = sky::ChaseCamera::Instance();
  PlayerController& car = *PlayerController::Instance();
  // Gathered once before the run, so colliders created during play are not part of the inside
  // check.
  const auto colliders = engine.FindAll<sky::Collider>();
  int inside = 0, hidden = 0;
  Play([&](int frame) {
    const sky::Vec3 eye = camera.Object().Position();
    for (const sky::Collider* c : colliders)
      if (c->IsEnabled() && !c->IsTrigger() && Inside(*c, eye)) {
        // Counts every bad frame but reports the first three, which keeps a long failure readable.
        // The break makes this a count of frames, not of colliders, when the eye is inside several
        // at once.
        if (++inside <= 3)
          ADD_FAILURE() << "frame " << frame << ": camera inside " << c->Object().Name();
        break;
      }
    const sky::Vec3 target = car.Object().Position();
    sky::RaycastHit hit;
    // The car counts as seen when the first thing hit from the eye belongs to the car's rigidbody,
    // whichever of its colliders that is. A ray that hits nothing counts as hidden too.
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
  // In the camera's axes z is the depth, and the visible half-height there is z * tan(fov / 2).
  // With a field of view of 60 and an aspect of 0.5625, a point at depth 10 may be about 5.8 up or
  // down and 3.2 to either side.
  const sky::Vec3 local = glm::inverse(camera.Rotation()) * (point - camera.Position());
  if (local.z <= 0) return false;
  const float tanY = std::tan(glm::radians(fieldOfView) / 2), tanX = tanY * aspect;
  return std::abs(local.x) < local.z * tanX && std::abs(local.y) < local.z * tanY;
}

TEST_F(AutoplayView, RivalsRaceDownInViewAndLandOnTheSameField) {
  const auto rivals = engine.FindAll<AIController>();
  ASSERT_EQ(rivals.size(), 2u);
  sky::ChaseCamera& camera = sky::ChaseCamera::Instance();
  const auto* lens = camera.Object().GetComponent<sky::Camera>();
  ASSERT_TRUE(lens);
  PlayerController& car = *PlayerController::Instance();
  std::vector<int> framesInView(rivals.size(), 0);
  Play([&](int) {
    // Counts frames of the player's descent alone. The test is on the rival's centre point and
    // ignores anything standing in between.
    if (car.State != CarState::Ramp) return;
    for (std::size_t i = 0; i < rivals.size(); ++i)
      framesInView[i] += InView(camera.Object(), lens->fieldOfView, 540.0f / 960.0f,
                                rivals[i]->Object().Position());
  });
  // Read after the run, this is the player's own landing target. Each rival must end above a tile
  // whose parent is this same object.
  const sky::SceneObject* field = car.targetObj.Get();
  ASSERT_TRUE(field);
  for (std::size_t i = 0; i < rivals.size(); ++i) {
    const sky::SceneObject& rival = rivals[i]->Object();
    SCOPED_TRACE(rival.Name());
    EXPECT_GE(framesInView[i], 60);  // a second of the descent at least
    sky::RaycastHit hit;
    // Looks straight down from the rival's position. The hit supplies both the height above the
    // ground and the tile, so a rival with nothing within 50 below it fails here.
    ASSERT_TRUE(sky::PhysicsWorld::Current().Raycast(rival.Position(), {0, -1, 0}, 50, hit));
    EXPECT_LT(hit.distance, 1.5f);  // down on it, not still floating
    const ScoreObj* tile = hit.object->GetComponent<ScoreObj>();
    ASSERT_TRUE(tile) << hit.object->Name();
    EXPECT_EQ(tile->Object().Parent(), field);
  }
}

}  // namespace
