/*
 * Checks the vehicle parts in a running engine: which car counts as the player's, the dashboard
 * and chase camera that follow that car, the shared settings, and the driver that steers along a
 * spline. The active player and the camera are reached through static calls, so a test sets a
 * car's flag, then enables it, runs frames and reads the resulting positions, angles and figures.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/spline/SplinePath.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/DashboardInputs.h"
#include "engine/vehicle/PathDriver.h"
#include "engine/vehicle/VehicleRegistry.h"
#include "engine/vehicle/VehicleSettings.h"
#include "tests/engine/vehicle/CarScene.h"

namespace sky {
namespace {

using testing_car::CarScene;
using testing_car::kTick;

TEST(VehicleRegistryTest, PlayerVehicleRegistersWhileEnabled) {
  Engine engine;
  EXPECT_EQ(VehicleRegistry::ActivePlayer(), nullptr);
  SceneObject& o = engine.CreateObject("car");
  auto* other = o.AddComponent<CarController>();  // not a player vehicle
  EXPECT_EQ(VehicleRegistry::ActivePlayer(), nullptr);
  // The flag is set while the controller is off, so the enabling that follows finds it and
  // registers the car.
  other->SetEnabled(false);
  other->playerVehicle = true;
  other->SetEnabled(true);
  EXPECT_EQ(VehicleRegistry::ActivePlayer(), other);
  other->SetEnabled(false);
  EXPECT_EQ(VehicleRegistry::ActivePlayer(), nullptr);
  other->SetEnabled(true);
  // Destroying an enabled car has to end its registration too, or the registry would go on naming
  // a dead controller.
  engine.DestroyImmediate(o);
  EXPECT_EQ(VehicleRegistry::ActivePlayer(), nullptr);
}

TEST(DashboardInputsTest, CopiesTheActiveVehicleAndKeepsValuesWithoutOne) {
  Engine engine;
  auto* inputs = engine.CreateObject("dash").AddComponent<DashboardInputs>();
  inputs->speedKmh = 42;
  engine.RunFrame(kTick);
  EXPECT_EQ(inputs->speedKmh, 42);

  SceneObject& o = engine.CreateObject("car");
  // The object stays inactive until the flag is set, so its activation registers it as the
  // player's vehicle.
  o.SetActive(false);
  auto* car = o.AddComponent<CarController>();
  car->playerVehicle = true;
  o.SetActive(true);
  car->figures = {3100, 88, 2, -1, false, true, IndicatorState::Left, 95, 8};
  engine.RunFrame(kTick);
  EXPECT_EQ(inputs->engineRpm, 3100);
  EXPECT_EQ(inputs->speedKmh, 88);
  EXPECT_EQ(inputs->gear, 2);
  EXPECT_EQ(inputs->direction, -1);
  EXPECT_FALSE(inputs->neutral);
  EXPECT_TRUE(inputs->changingGear);
  EXPECT_EQ(inputs->indicator, IndicatorState::Left);
}

TEST(VehicleSettingsTest, DefaultsToKmhAndIsSharedThroughTheStore) {
  ResourceStore::Get().Clear();
  VehicleSettings& settings = VehicleSettings::Get();
  EXPECT_EQ(settings.speedUnit, SpeedUnit::Kmh);
  settings.speedUnit = SpeedUnit::Mph;
  EXPECT_EQ(ResourceStore::Get().Load<VehicleSettings>(VehicleSettings::kPath), &settings);
  ResourceStore::Get().Clear();
  // The clear drops the object set to Mph, so Get answers with a new one at the default. The old
  // reference is not used past this point.
  EXPECT_EQ(VehicleSettings::Get().speedUnit, SpeedUnit::Kmh);
  ResourceStore::Get().Clear();
}

TEST(ChaseCameraTest, OneInstanceFollowsTheActivePlayerAtItsDistance) {
  CarScene scene;
  scene.car->playerVehicle = true;
  // CarScene adds the controller already enabled and without the flag, so it is switched off and
  // on to register.
  scene.car->SetEnabled(false);
  scene.car->SetEnabled(true);
  ChaseCamera& camera = ChaseCamera::Instance();
  EXPECT_EQ(&ChaseCamera::Instance(), &camera);
  camera.thirdPersonDistance = 8;
  camera.followSharpness = 0;
  scene.Run(0.5f);
  const Vec3 car = scene.car->Object().Position();
  const Vec3 at = camera.Object().Position();
  EXPECT_NEAR(at.z, car.z - 8, 0.05f);
  EXPECT_NEAR(at.y, car.y + camera.height, 0.05f);
  EXPECT_GT(glm::dot(camera.Object().Forward(), Math::kForward), 0.9f);  // looks at the car
}

// A wall between the car and where the camera wants to be: the camera stands in front of it,
// sees the car, and goes back out once the wall is gone.
TEST(ChaseCameraTest, PullsInBeforeAWallAndEasesBackOut) {
  CarScene scene;
  scene.car->playerVehicle = true;
  scene.car->SetEnabled(false);
  scene.car->SetEnabled(true);
  ChaseCamera& camera = ChaseCamera::Instance();
  camera.thirdPersonDistance = 10;
  SceneObject& wall = scene.engine.CreateObject("wall");
  // The wall is 1 deep and centred at z = -6. Its near face is therefore at -5.5, between the car
  // near 0 and the camera's wanted place near -10.
  wall.SetPosition({0, 2, -6});
  auto* box = wall.AddComponent<BoxCollider>();
  box->SetSize({20, 10, 1});
  scene.Run(0.5f);
  const Vec3 car = scene.car->Object().Position();
  const Vec3 at = camera.Object().Position();
  EXPECT_GT(at.z, -5.5f + 0.3f);  // on the car's side of the wall, clear of its face
  EXPECT_FALSE(box->ContainsShapePoint(at - box->ShapePosition()));
  RaycastHit hit;
  // The ray runs from the camera toward the car and the first thing it meets must be the car. From
  // behind the wall it would meet the wall.
  ASSERT_TRUE(PhysicsWorld::Current().Raycast(at, car - at, 100, hit));
  EXPECT_EQ(hit.object, &scene.car->Object());
  scene.engine.DestroyImmediate(wall);
  // Running for kTick gives a single frame, after which the camera must still be more than 1 short
  // of its full distance of 10.
  scene.Run(kTick);
  const float justAfter = camera.Object().Position().z;
  EXPECT_GT(justAfter, car.z - 10 + 1);  // no jump back
  scene.Run(1);
  EXPECT_NEAR(camera.Object().Position().z, car.z - 10, 0.2f);
}

TEST(ChaseCameraTest, OrbitStepTurnsWithInputAndReturnsWithout) {
  Engine engine;
  ChaseCamera& camera = ChaseCamera::Instance();
  camera.orbitInput = {1, 0};
  camera.OrbitStep();
  EXPECT_NEAR(camera.OrbitAngles().x, camera.orbitSpeed * kTick, 1e-4f);
  camera.orbitInput = {-1, 0};
  // One step forward and three back leave the angle two steps below zero, which is reported
  // wrapped, as 360 minus two steps.
  for (int i = 0; i < 3; ++i) camera.OrbitStep();
  EXPECT_NEAR(camera.OrbitAngles().x, 360 - 2 * camera.orbitSpeed * kTick, 1e-3f);
  camera.orbitInput = {0, 0};
  camera.OrbitStep();
  // From just below 360 the short way back is upward, so an idle step adds to the angle instead of
  // unwinding it through 180.
  EXPECT_NEAR(camera.OrbitAngles().x,
              360 - 2 * camera.orbitSpeed * kTick + camera.orbitReturnSpeed * kTick, 1e-3f);
  for (int i = 0; i < 200; ++i) camera.OrbitStep();
  EXPECT_NEAR(camera.OrbitAngles().x, 0, 1e-3f);
}

TEST(PathDriverTest, SteersOntoThePathAndHoldsTheTargetSpeed) {
  CarScene scene;
  SceneObject& track = scene.engine.CreateObject("track");
  auto* path = track.AddComponent<SplinePath>();
  path->points = {{4, 0, 0}, {4, 0, 100}, {4, 0, 400}};
  auto* driver = scene.car->Object().AddComponent<PathDriver>();
  driver->path = path;
  driver->targetSpeedKmh = 60;
  // 60 km/h is about 16.7 m/s, so twelve seconds cover at most about 200 of the path's 400 and the
  // car is still on it when measured.
  scene.Run(12);
  EXPECT_NEAR(scene.car->Object().Position().x, 4, 0.5f);
  EXPECT_NEAR(scene.car->figures.speedKmh, 60, 6);
  EXPECT_GT(driver->progress, 0.2);
}

TEST(PathDriverTest, AStoppedDriverHoldsItsCarUntilStarted) {
  CarScene scene;
  SceneObject& track = scene.engine.CreateObject("track");
  auto* path = track.AddComponent<SplinePath>();
  path->points = {{0, 0, 0}, {0, 0, 100}, {0, 0, 400}};
  auto* driver = scene.car->Object().AddComponent<PathDriver>();
  driver->path = path;
  driver->driving = false;
  scene.car->input.throttle = 1;  // whatever was there before
  scene.Run(3);
  EXPECT_NEAR(scene.car->Object().Position().z, 0, 0.2f);
  // A stopped driver writes the input itself: the throttle of 1 set above has become 0, which is
  // why the car stayed where it was.
  EXPECT_EQ(scene.car->input.throttle, 0);
  driver->StartDriving();
  scene.Run(3);
  EXPECT_GT(scene.car->Object().Position().z, 10);
}

}  // namespace
}  // namespace sky
