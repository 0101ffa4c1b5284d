// One physics tick of a game-like world (a ramp, 400 static tiles, five cars on raycast
// wheels) through our layer, against raw Bullet stepping the same world built directly.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/RatioReport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"

namespace {

// Builds one driving scene twice, as engine objects in OurWorld and as plain Bullet objects in
// RawWorld, and times Tick on each. Both read the constants here, settle for 50 ticks in their
// constructors, and put the cars back at kCarStarts on the same tick numbers, so they do
// comparable work. RawWorld can run with either of two wheel raycasters; the ratio in main uses
// the one with ExactBoxRaycaster. Wheel positions and the engine force are written out separately
// in each world and have to be changed together.
constexpr float kTick = 0.02f;
constexpr int kTilesPerSide = 20;
constexpr float kTile = 5;
// At 0.02 s a tick this is 5 s of driving between resets.
constexpr int kResetEvery = 250;  // ticks; keeps the cars on the field
const sky::Vec3 kCarStarts[] = {
    {0, 0.8f, 0}, {20, 0.8f, 20}, {-20, 0.8f, 20}, {20, 0.8f, -20}, {-20, 0.8f, -20}};
const sky::Vec3 kChassisSize{1.8f, 0.6f, 4};
const sky::Vec3 kCenterOfMass{0, -0.2f, 0};
constexpr float kMass = 1200;
constexpr float kThrottle = 0.3f;
constexpr float kSteering = 0.6f;

// A ramp of two triangles rising away from the field.
const std::vector<sky::Vec3> kRampVertices{
    {-5, 0, -60}, {5, 0, -60}, {5, 30, -140}, {-5, 30, -140}};
// Two triangles sharing the diagonal from vertex 0 to vertex 2.
const std::vector<std::uint32_t> kRampIndices{0, 1, 2, 0, 2, 3};

sky::Vec3 TileCentre(int i, int j) {
  // Centres the grid on the origin: -50 + 2.5 = -47.5 for index 0 and 47.5 for index 19, so the
  // field spans -50 to 50. The height of -0.25 puts the top of a 0.5 thick tile at y = 0.
  const float origin = -kTilesPerSide * kTile / 2 + kTile / 2;
  return {origin + i * kTile, -0.25f, origin + j * kTile};
}

struct OurWorld {
  sky::Engine engine;
  std::vector<sky::CarController*> cars;
  int ticks = 0;

  OurWorld() {
    engine.BeginBatch();
    sky::SceneObject& ramp = engine.CreateObject("Ramp");
    ramp.SetTag("Ramp");
    ramp.AddComponent<sky::MeshCollider>()->SetTriangles(kRampVertices, kRampIndices);
    sky::SceneObject& field = engine.CreateObject("Field");
    for (int i = 0; i < kTilesPerSide; ++i)
      for (int j = 0; j < kTilesPerSide; ++j) {
        sky::SceneObject& tile = engine.CreateObject("Tile", &field);
        tile.SetTag("ScoreObj");
        tile.SetPosition(TileCentre(i, j));
        tile.AddComponent<sky::BoxCollider>()->SetSize({kTile, 0.5f, kTile});
      }
    for (const sky::Vec3& start : kCarStarts) {
      sky::SceneObject& car = engine.CreateObject("Car");
      car.SetPosition(start);
      car.AddComponent<sky::BoxCollider>()->SetSize(kChassisSize);
      car.AddComponent<sky::Rigidbody>()->SetMass(kMass);
      auto* controller = car.AddComponent<sky::CarController>();
      controller->centerOfMass = &engine.CreateObject("CenterOfMass", &car);
      controller->centerOfMass->SetLocalPosition(kCenterOfMass);
      // RawWorld::AddCar repeats these numbers: wheels at x 0.8 and -0.8, z 1.3 and -1.3, height
      // -0.3, radius 0.35.
      controller->AddFourWheels(0.8f, 1.3f, -1.3f, -0.3f, 0.35f);
      for (auto& wheel : controller->wheels) wheel.visual = &engine.CreateObject("Wheel", &car);
      controller->input.throttle = kThrottle;
      controller->input.steering = kSteering;
      cars.push_back(controller);
    }
    engine.EndBatch();
    // One simulated second for the cars to drop onto their wheels before timing starts. These
    // ticks count towards kResetEvery, so the first reset falls on the 200th timed tick.
    for (int i = 0; i < 50; ++i) Tick();
  }

  void Tick() {
    if (++ticks % kResetEvery == 0)
      for (std::size_t i = 0; i < cars.size(); ++i) {
        cars[i]->Object().SetPositionAndRotation(kCarStarts[i], sky::Math::kIdentity);
        // Without clearing both velocities a car would leave its start position with the speed and
        // spin it had before the reset.
        cars[i]->Body()->SetVelocity(sky::Vec3(0));
        cars[i]->Body()->SetAngularVelocity(sky::Vec3(0));
      }
    engine.RunFrame(kTick);
  }
};

// Bullet's wheel rays with the exact box test our layer uses: the difference to our tick is
// the layer's own cost (syncing objects, inputs, wheel objects, dispatch).
struct ExactBoxRaycaster : btVehicleRaycaster {
  explicit ExactBoxRaycaster(btDynamicsWorld& world) : world(world) {}
  // Follows Bullet's raycaster contract: a null return means the wheel has no ground, and any
  // other pointer means result has been filled in.
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    btCollisionWorld::ClosestRayResultCallback callback(from, to);
    sky::bullet::RayTest(world, from, to, callback);
    if (!callback.hasHit()) return nullptr;
    btRigidBody* body =
        btRigidBody::upcast(const_cast<btCollisionObject*>(callback.m_collisionObject));
    // A body that does not push back, such as a trigger, cannot carry a wheel, so hitting it
    // counts as a miss.
    if (body && !body->hasContactResponse()) return nullptr;
    result.m_hitPointInWorld = callback.m_hitPointWorld;
    result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
    // The fraction runs from 0 at from to 1 at to; the vehicle turns it into suspension length.
    result.m_distFraction = callback.m_closestHitFraction;
    // The tiles and ramp are plain collision objects, for which upcast gives null. Returning
    // Bullet's shared fixed body keeps such a hit from looking like a miss.
    return body ? body : &btTypedConstraint::getFixedBody();
  }
  btDynamicsWorld& world;
};

// The same world on Bullet alone, built the way a program using it directly would.
struct RawWorld {
  // Declaration order matters from here to world: the world keeps pointers to the four objects
  // before it, and members are destroyed in reverse, so it goes first.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  // The triangle shape reads its vertices from this mesh rather than copying them, so the mesh has
  // to outlive rampShape.
  btTriangleMesh rampMesh;
  std::unique_ptr<btBvhTriangleMeshShape> rampShape;
  // Bullet boxes take half extents: 2.5, 0.25, 2.5 for a 5 by 0.5 by 5 tile. One shape serves the
  // whole field.
  btBoxShape tileShape{btVector3(kTile / 2, 0.25f, kTile / 2)};
  btBoxShape chassisShape{btVector3(kChassisSize.x / 2, kChassisSize.y / 2, kChassisSize.z / 2)};
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btCompoundShape>> compounds;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::unique_ptr<btVehicleRaycaster> raycaster;
  std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
  sky::CarController defaults;  // the same tuning numbers as our cars
  int ticks = 0;

  explicit RawWorld(bool exactRays = false) {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);  // as our layer does
    for (std::size_t i = 0; i < kRampIndices.size(); i += 3) {
      auto v = [&](std::size_t k) {
        const sky::Vec3& p = kRampVertices[kRampIndices[k]];
        return btVector3(p.x, p.y, p.z);
      };
      // Each run of three indices becomes one triangle, so the ramp's six indices give two.
      rampMesh.addTriangle(v(i), v(i + 1), v(i + 2));
    }
    rampShape = std::make_unique<btBvhTriangleMeshShape>(&rampMesh, true);
    AddStatic(*rampShape, btVector3(0, 0, 0));
    for (int i = 0; i < kTilesPerSide; ++i)
      for (int j = 0; j < kTilesPerSide; ++j) {
        const sky::Vec3 c = TileCentre(i, j);
        AddStatic(tileShape, btVector3(c.x, c.y, c.z));
      }
    // The raycaster has to exist before AddCar, because each vehicle keeps a pointer to it.
    if (exactRays)
      raycaster = std::make_unique<ExactBoxRaycaster>(world);
    else
      raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
    for (const sky::Vec3& start : kCarStarts) AddCar(start);
    for (int i = 0; i < 50; ++i) Tick();
  }

  // The world stores only the raw pointer; statics owns the object and the destructor takes it out
  // of the world.
  void AddStatic(btCollisionShape& shape, const btVector3& at) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(&shape);
    object->getWorldTransform().setOrigin(at);
    object->forceActivationState(ISLAND_SLEEPING);  // as our layer does: no per-step bounds
    // Clearing the static bit from the mask stops neighbouring tiles from being paired with each
    // other.
    world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    statics.push_back(std::move(object));
  }

  // A Bullet body's origin is its centre of mass, so a car starting at y 0.8 gets a body at 0.8 -
  // 0.2 = 0.6.
  btTransform StartFrame(const sky::Vec3& start) const {
    btTransform frame;
    frame.setIdentity();
    frame.setOrigin(btVector3(start.x, start.y + kCenterOfMass.y, start.z));
    return frame;
  }

  void AddCar(const sky::Vec3& start) {
    auto compound = std::make_unique<btCompoundShape>();
    btTransform offset;
    offset.setIdentity();
    // Raises the chassis box by the same 0.2 that StartFrame lowers the body, so the box centre is
    // back at 0.8.
    offset.setOrigin(btVector3(0, -kCenterOfMass.y, 0));
    compound->addChildShape(offset, &chassisShape);
    btVector3 inertia;
    compound->calculateLocalInertia(kMass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, compound.get(), inertia);
    info.m_startWorldTransform = StartFrame(start);
    auto body = std::make_unique<btRigidBody>(info);
    // Keeps the cars from falling asleep, which would make later ticks cheaper than earlier ones.
    body->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(body.get());

    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = defaults.suspensionStiffness;
    tuning.m_suspensionCompression = defaults.suspensionCompression;
    tuning.m_suspensionDamping = defaults.suspensionRelaxation;
    tuning.m_frictionSlip = defaults.frictionSlip;
    tuning.m_maxSuspensionForce = 1e6f;
    auto vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), raycaster.get());
    // Right, up and forward are the x, y and z axes.
    vehicle->setCoordinateSystem(0, 1, 2);
    const float rest = defaults.suspensionRestLength;
    // Front wheels are added first and get indices 0 and 1, which Tick relies on when it steers w
    // < 2.
    for (float z : {1.3f, -1.3f})
      for (float x : {-0.8f, 0.8f}) {
        // The suspension hangs down from this point, so it sits one rest length above the wheel
        // centre. Subtracting the centre of mass makes it relative to the body: the wheel centre
        // is at -0.3 + 0.2 = -0.1.
        btWheelInfo& wheel =
            vehicle->addWheel(btVector3(x, -0.3f + rest - kCenterOfMass.y, z), btVector3(0, -1, 0),
                              btVector3(-1, 0, 0), rest, 0.35f, tuning, z > 0);
        // Bullet's tuning struct has no roll influence, so it is set on the wheel itself.
        wheel.m_rollInfluence = defaults.rollInfluence;
      }
    // As an action, the vehicle is updated by stepSimulation, which casts its wheel rays and
    // applies its forces.
    world.addAction(vehicle.get());
    compounds.push_back(std::move(compound));
    bodies.push_back(std::move(body));
    vehicles.push_back(std::move(vehicle));
  }

  void Tick() {
    if (++ticks % kResetEvery == 0)
      for (std::size_t i = 0; i < bodies.size(); ++i) {
        bodies[i]->setWorldTransform(StartFrame(kCarStarts[i]));
        // The interpolation transform is stored separately and would otherwise keep the place the
        // car was at before the reset.
        bodies[i]->setInterpolationWorldTransform(bodies[i]->getWorldTransform());
        bodies[i]->setLinearVelocity(btVector3(0, 0, 0));
        bodies[i]->setAngularVelocity(btVector3(0, 0, 0));
      }
    const float steer = kSteering * defaults.maxSteerAngle * sky::Math::kDegToRad;
    for (auto& vehicle : vehicles)
      for (int w = 0; w < vehicle->getNumWheels(); ++w) {
        // 1500 * 0.3 = 450 on each of the four wheels; only the front pair is steered.
        vehicle->applyEngineForce(1500 * kThrottle, w);
        vehicle->setSteeringValue(w < 2 ? steer : 0, w);
      }
    // With zero substeps Bullet takes exactly one step of the given length and carries no leftover
    // time into the next call.
    world.stepSimulation(kTick, 0, kTick);
    // Wheel placements for drawing, as our cars' wheel objects get them.
    for (auto& vehicle : vehicles)
      for (int w = 0; w < vehicle->getNumWheels(); ++w) {
        vehicle->updateWheelTransform(w, false);
        benchmark::DoNotOptimize(vehicle->getWheelInfo(w).m_worldTransform);
      }
  }

  // The vehicles, bodies and statics are destroyed before the world because they are declared
  // after it, so the world has to let go of them first.
  ~RawWorld() {
    for (auto& vehicle : vehicles) world.removeAction(vehicle.get());
    for (auto& body : bodies) world.removeRigidBody(body.get());
    for (auto& object : statics) world.removeCollisionObject(object.get());
  }
};

void BM_OurPhysicsTick(benchmark::State& state) {
  OurWorld world;
  for (auto _ : state) world.Tick();
}
BENCHMARK(BM_OurPhysicsTick);

// Bullet's own wheel rays lose the ground on large boxes: the cars sink onto the tiles, so this
// world is not the one the game runs. Shown for reference only.
void BM_RawBulletTick(benchmark::State& state) {
  RawWorld world;
  for (auto _ : state) world.Tick();
}
BENCHMARK(BM_RawBulletTick);

// The baseline: the same world with the exact box ray test, where the cars drive as ours do.
void BM_RawBulletExactRaysTick(benchmark::State& state) {
  RawWorld world(true);
  for (auto _ : state) world.Tick();
}
BENCHMARK(BM_RawBulletExactRaysTick);

}  // namespace

int main(int argc, char** argv) {
  sky::Log::SetConsoleEnabled(false);
  // Compared with the exact-ray world, not with BM_RawBulletTick.
  return bench::RunWithRatios(
      argc, argv, {{"physics_tick", "BM_OurPhysicsTick", "BM_RawBulletExactRaysTick", 1.15}});
}
