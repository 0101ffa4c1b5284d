// A whole headless autoplay run of the Main scene (start, ramp, flight, landing, rest: game code,
// UI, tweens, physics) against raw Bullet stepping the same world — the same static boxes and
// the same three raycast-wheel cars, driven — for the same number of physics ticks.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/RatioReport.h"
#include "engine/assets/JsonAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Input.h"
#include "engine/vehicle/CarController.h"
#include "gameplay/AutoPlayer.h"
#include "gameplay/PlayerController.h"

namespace {

// Physics step in seconds. It turns the engine's fixed time into a tick count and is also Bullet's
// step, so it has to equal the engine's own fixed step for both sides to simulate the same span.
constexpr float kTick = 0.02f;

// One engine with the Main scene loaded and the built-in player installed.
struct Run {
  std::unique_ptr<sky::Engine> engine = std::make_unique<sky::Engine>();
  Run() {
    sky::Random::Seed(1);
    sky::InstallJsonAssets(*engine);
    engine->System<sky::Input>().SetScreen(540, 960, 160);
    engine->System<sky::RenderSystem>().SetRenderer(std::make_unique<sky::NullRenderer>(540, 960));
    if (!engine->LoadSceneNow("Main")) std::abort();
    engine->AddSystem(std::make_unique<AutoPlayer>(*engine));
  }
  // Each frame advances 1/60 s however long it really took, so the machine's speed does not change
  // the number of frames. The loop ends only when the engine is asked to quit.
  void Play() {
    while (!engine->QuitRequested()) engine->RunFrame(1.0f / 60.0f);
  }
  // Rounds because a sum of float steps can fall just short: 10.999 / 0.02 = 549.95 must count as
  // 550 ticks, not 549.
  long Ticks() const { return std::lround(engine->Time().fixedTime / kTick); }
};

// Each autoplay iteration overwrites these three, so they describe the latest one. The Bullet
// benchmark reads the tick count; main reads the two times.
long g_ticks = 0;
double g_simSeconds = 0;
double g_wallSeconds = 0;

// Only Play is timed; loading the scene and tearing it down happen while the clock is paused.
void BM_AutoplayRun(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Run run;
    state.ResumeTiming();
    // Taken by hand because the reporter collects CPU time, while the figure main prints needs
    // wall time.
    const auto start = std::chrono::steady_clock::now();
    run.Play();
    const auto end = std::chrono::steady_clock::now();
    state.PauseTiming();
    g_ticks = run.Ticks();
    g_simSeconds = run.engine->Time().time;
    g_wallSeconds = std::chrono::duration<double>(end - start).count();
    // A run that ends in another state is marked as an error. The reporter drops such runs, so the
    // pair comes out as missing and the exit code is 1.
    if (PlayerController* car = PlayerController::Instance();
        !car || car->State != CarState::Ground)
      state.SkipWithError("the run did not end on the ground");
    // Destroyed here, before timing resumes; left to the end of the scope, the teardown would be
    // measured.
    run.engine.reset();
    state.ResumeTiming();
  }
}
// The fixed iteration count becomes part of the benchmark's name ("/iterations:10"), which main
// has to spell the same way.
BENCHMARK(BM_AutoplayRun)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same world in Bullet alone: every active box collider of the scene as a static box, and
// each car as a box chassis on four raycast wheels with its engine pushing.
struct BulletWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // Keeps pointers to the four members above, so it must be declared after them. The vectors below
  // are destroyed before it, which is why the destructor detaches their contents first.
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btMotionState>> motions;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btVehicleRaycaster>> raycasters;
  std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;

  static btVector3 Bt(const sky::Vec3& v) { return {v.x, v.y, v.z}; }
  static btTransform Placement(const sky::Vec3& p, const sky::Quat& q) {
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(p));
  }

  explicit BulletWorld(const sky::Engine& scene) {
    world.setGravity(btVector3(0, -9.81f, 0));
    for (const sky::BoxCollider* box : scene.FindAll<sky::BoxCollider>()) {
      // Boxes that belong to a rigidbody are left out: a static copy would stand in the way where
      // the moving body starts.
      if (box->AttachedRigidbody() || box->Object().GetComponent<sky::Rigidbody>()) continue;
      // Bullet takes half extents, and a mirrored object has a negative scale: size 2 at scale -3
      // gives |-3| * 2 * 0.5 = 3.
      const sky::Vec3 half = box->Size() * glm::abs(box->Object().LossyScale()) * 0.5f;
      Add(std::make_unique<btBoxShape>(Bt(half)), 0,
          Placement(box->ShapePosition(), box->Object().Rotation()));
    }
    for (const sky::CarController* car : scene.FindAll<sky::CarController>()) {
      const sky::SceneObject& o = car->Object();
      btRigidBody& chassis = Add(std::make_unique<btBoxShape>(btVector3(0.9f, 0.3f, 2.0f)), 1200,
                                 Placement(o.Position(), o.Rotation()));
      // Bullet puts resting bodies to sleep, which would make the later ticks cheaper than a
      // driven car's.
      chassis.setActivationState(DISABLE_DEACTIVATION);
      raycasters.push_back(std::make_unique<btDefaultVehicleRaycaster>(&world));
      btRaycastVehicle::btVehicleTuning tuning;
      auto vehicle = std::make_unique<btRaycastVehicle>(tuning, &chassis, raycasters.back().get());
      vehicle->setCoordinateSystem(0, 1, 2);
      // Bullet hangs each wheel below its connection point by the rest length, so the point is
      // raised by that much: a wheel at height 0.3 with rest length 0.2 connects at 0.5.
      for (const sky::WheelSetup& w : car->wheels)
        vehicle->addWheel(Bt(w.position + sky::Vec3(0, car->suspensionRestLength, 0)),
                          btVector3(0, -1, 0), btVector3(-1, 0, 0), car->suspensionRestLength,
                          w.radius, tuning, w.steered);
      // The force stays set on a wheel until it is changed, so one call per wheel drives the car
      // for the whole run.
      for (int i = 0; i < vehicle->getNumWheels(); ++i) vehicle->applyEngineForce(1500, i);
      world.addAction(vehicle.get());
      vehicles.push_back(std::move(vehicle));
    }
  }

  // Mass 0 makes a static body, which needs no inertia. The body and the world keep raw pointers
  // only; the vectors own the shape, motion state and body.
  btRigidBody& Add(std::unique_ptr<btCollisionShape> shape, float mass, const btTransform& at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    motions.push_back(std::make_unique<btDefaultMotionState>(at));
    bodies.push_back(std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(
        mass, motions.back().get(), shape.get(), inertia)));
    world.addRigidBody(bodies.back().get());
    shapes.push_back(std::move(shape));
    return *bodies.back();
  }

  ~BulletWorld() {
    for (auto& v : vehicles) world.removeAction(v.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
};

void BM_RawBulletSameWorld(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Run run;
    run.engine->RunFrame(1.0f / 60.0f);  // the start-up picks and activates the ground field
    auto bullet = std::make_unique<BulletWorld>(*run.engine);
    // The autoplay run goes first in each round and leaves its tick count; without one, 550 ticks
    // stand for 550 * 0.02 = 11 s.
    const long ticks = g_ticks > 0 ? g_ticks : 550;
    state.ResumeTiming();
    // With 0 substeps Bullet takes the given time as one single step, so each call is exactly one
    // tick.
    for (long i = 0; i < ticks; ++i) bullet->world.stepSimulation(kTick, 0, kTick);
    state.PauseTiming();
    bullet.reset();
    run.engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RawBulletSameWorld)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  sky::Log::SetConsoleEnabled(false);
  const int code = bench::RunWithRatios(argc, argv,
                                        {{"autoplay_run", "BM_AutoplayRun/iterations:10",
                                          "BM_RawBulletSameWorld/iterations:10", 1.3}});
  // The wall time stays 0 if no autoplay iteration got as far as storing it; there is no speed to
  // print then.
  if (g_wallSeconds > 0)
    std::printf("INFO sim_seconds_per_wall_second %.1f\n", g_simSeconds / g_wallSeconds);
  return code;
}
