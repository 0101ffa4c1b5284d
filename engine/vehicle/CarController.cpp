/*
 * Drives a car on Bullet's raycast vehicle from the physics world's before-step and after-step
 * events. Before a step it builds the vehicle if there is none yet, adds it to the world or takes
 * it out as the chassis is freed or frozen, then turns the inputs into a direction, a gear, engine
 * revolutions, axle torque and finally force, brake and steering on each wheel. After the step it
 * reads ground contact and places the wheel visuals. The gearbox therefore works with the contact
 * found in the previous step.
 */
#include "engine/vehicle/CarController.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleRegistry.h"

namespace sky {

using bullet::FromBt;
using bullet::ToBt;

namespace {

// Limits falling revolutions as well as rising ones: in a 0.02 s step the engine moves at most 240
// rpm towards its target.
constexpr float kRevRisePerSecond = 12000;
constexpr float kAmbientHeat = 20;

// Wheel rays that pass through their own chassis and through trigger volumes. Static
// colliders are not rigid bodies; they answer as the fixed body.
class WheelRaycaster : public btVehicleRaycaster {
 public:
  // Only references are kept, so the world and the chassis must outlive the raycaster.
  WheelRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis)
      : world_(world), chassis_(chassis) {}

  // Bullet reads a null return as a wheel without ground; result is filled in only for a hit.
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
      Callback(const btVector3& a, const btVector3& b, const btCollisionObject& self)
          : ClosestRayResultCallback(a, b), self(self) {
        m_flags = bullet::kRayFlags;
      }
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // A wheel ray can start inside the chassis shape and would otherwise find the car itself
        // as its ground.
        if (object == &self) return false;
        if (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
      }
      const btCollisionObject& self;
    } callback(from, to, chassis_);
    bullet::RayTest(world_, from, to, callback);
    if (!callback.hasHit()) return nullptr;
    result.m_hitPointInWorld = callback.m_hitPointWorld;
    result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
    result.m_distFraction = callback.m_closestHitFraction;
    btRigidBody* body =
        btRigidBody::upcast(const_cast<btCollisionObject*>(callback.m_collisionObject));
    // upcast gives null for anything but a rigid body. Returning that null would report no ground,
    // so the fixed body stands in.
    return body ? body : &btTypedConstraint::getFixedBody();
  }

 private:
  btDynamicsWorld& world_;
  const btCollisionObject& chassis_;
};

}  // namespace

CarController::CarController() = default;
CarController::~CarController() = default;

// Appends front -x, front +x, rear -x, rear +x, in that order. The wheels keep the default driven
// = true, so the helper makes a four-wheel drive.
void CarController::AddFourWheels(float halfTrack, float frontZ, float rearZ, float y,
                                  float radius) {
  for (float z : {frontZ, rearZ})
    for (float x : {-halfTrack, halfTrack}) {
      WheelSetup wheel;
      wheel.position = {x, y, z};
      wheel.radius = radius;
      // Exact float comparison works here because z is a copy of one of the two arguments. With
      // equal arguments all four wheels would steer and take the handbrake.
      wheel.steered = z == frontZ;
      wheel.handbrake = z == rearZ;
      wheels.push_back(wheel);
    }
}

Rigidbody* CarController::Body() const {
  return Object().GetComponent<Rigidbody>();
}

// Creates the child on first use and returns the same object afterwards, so both OnCreate and
// Build can call it.
SceneObject& CarController::CenterOfMassObject() {
  if (!centerOfMass) centerOfMass = &Object().Owner().CreateObject("CenterOfMass", &Object());
  return *centerOfMass;
}

// An empty string means the values are accepted. RunGearbox clamps between idleRpm and
// maxEngineRpm, and std::clamp needs the lower bound not to exceed the upper.
std::string CarController::CheckRevolutions() {
  if (idleRpm <= maxEngineRpm) return {};
  return "idleRpm " + check::FloatText(idleRpm) + " is above maxEngineRpm " +
         check::FloatText(maxEngineRpm);
}

// Interpolates linearly between curve points, which must be sorted by rising x, and holds the end
// values outside them. With the default curve, 3000 rpm lies halfway between 240 and 280 and gives
// 260.
float CarController::TorqueAt(float rpm) const {
  if (torqueCurve.empty()) return 0;
  if (rpm <= torqueCurve.front().x) return torqueCurve.front().y;
  for (std::size_t i = 1; i < torqueCurve.size(); ++i) {
    const Vec2& a = torqueCurve[i - 1];
    const Vec2& b = torqueCurve[i];
    if (rpm <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (rpm - a.x) / (b.x - a.x) : b.y;
  }
  return torqueCurve.back().y;
}

void CarController::OnCreate() {
  CenterOfMassObject();
}

// Only subscribes to the steps. The vehicle is left to BeforeStep, since Build fails until there
// are wheels and a simulated body.
void CarController::OnEnable() {
  PhysicsWorld& world = PhysicsWorld::Of(Object().Owner());
  world.BeforeStep.Add(this, &CarController::BeforeStep);
  world.AfterStep.Add(this, &CarController::AfterStep);
  if (playerVehicle) VehicleRegistry::Of(Object().Owner()).SetActive(this);
}

// Undoes OnEnable but keeps the built vehicle, which BeforeStep adds again after the car is
// re-enabled. The active vehicle is cleared only if it is this car, so another car's registration
// survives.
void CarController::OnDisable() {
  Engine& engine = Object().Owner();
  if (PhysicsWorld* world = engine.FindSystem<PhysicsWorld>()) {
    world->BeforeStep.Remove(this, &CarController::BeforeStep);
    world->AfterStep.Remove(this, &CarController::AfterStep);
    // The world holds a plain pointer to the action, so it has to be removed before the vehicle
    // can be destroyed.
    if (actionAdded_) world->Bullet().removeAction(vehicle_.get());
  }
  actionAdded_ = false;
  VehicleRegistry* registry = engine.FindSystem<VehicleRegistry>();
  if (registry && registry->Active() == this) registry->SetActive(nullptr);
}

// Returns false while something is still lacking; BeforeStep then tries again on the next step.
bool CarController::Build() {
  Rigidbody* body = Body();
  if (!body || wheels.empty()) return false;
  // Must come before the wheels are added, because their connection points are measured from this
  // centre.
  body->SetCenterOfMass(Object().InverseTransformPoint(CenterOfMassObject().Position()));
  if (!body->IsSimulated()) return false;
  body_ = body;
  btDiscreteDynamicsWorld& world = PhysicsWorld::Of(Object().Owner()).Bullet();
  btRigidBody& chassis = *body->Body();
  // The vehicle keeps a plain pointer to the raycaster. As raycaster_ is declared before vehicle_,
  // it is destroyed after it.
  raycaster_ = std::make_unique<WheelRaycaster>(world, chassis);
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = suspensionStiffness;
  tuning.m_suspensionCompression = suspensionCompression;
  tuning.m_suspensionDamping = suspensionRelaxation;
  tuning.m_frictionSlip = frictionSlip;
  tuning.m_maxSuspensionForce = 1e6f;
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, &chassis, raycaster_.get());
  // Axis indices for right, up and forward: x, y and z.
  vehicle_->setCoordinateSystem(0, 1, 2);
  const Vec3 com = body->CenterOfMass();
  for (const WheelSetup& wheel : wheels) {
    // The suspension hangs from a point one rest length above the wheel centre, and Bullet
    // measures it from the centre of mass. A wheel at y 0.35 with rest length 0.3 and a centre at
    // y 0.2 connects at y 0.45.
    const Vec3 connection = wheel.position + Vec3(0, suspensionRestLength, 0) - com;
    btWheelInfo& info =
        vehicle_->addWheel(ToBt(connection), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                           suspensionRestLength, wheel.radius, tuning, wheel.steered);
    info.m_wheelsDampingRelaxation = suspensionRelaxation;
    info.m_wheelsDampingCompression = suspensionCompression;
    // The tuning has no entry for this, so it is set on each wheel. It scales how strongly side
    // forces roll the chassis.
    info.m_rollInfluence = rollInfluence;
  }
  return true;
}

void CarController::BeforeStep(float dt) {
  if (!vehicle_ && !Build()) return;
  btDiscreteDynamicsWorld& world = PhysicsWorld::Of(Object().Owner()).Bullet();
  // A frozen (kinematic) chassis cannot take wheel impulses: the vehicle rests until released.
  const bool live = body_ && body_->IsSimulated() && !body_->IsKinematic();
  // Acts on a change only, so the vehicle is added once however long the chassis stays live.
  if (live != actionAdded_) {
    if (live)
      world.addAction(vehicle_.get());
    else
      world.removeAction(vehicle_.get());
    actionAdded_ = live;
  }
  if (!live) {
    Rest();
    return;
  }
  btRigidBody& chassis = *body_->Body();
  // A car never falls asleep: it must answer the throttle at any time.
  if (chassis.getActivationState() != DISABLE_DEACTIVATION)
    chassis.forceActivationState(DISABLE_DEACTIVATION);
  Drive(dt);
}

// A frozen or unsimulated car stands: no road speed, the engine idles or is off.
void CarController::Rest() {
  // Gear, direction, heat and fuel are left alone, so driving resumes from them.
  CarFigures& f = figures;
  f.speedKmh = 0;
  f.engineRpm = engineRunning ? idleRpm : 0;
  f.neutral = std::abs(input.throttle) < 0.05f;
}

// The order matters: direction decides whether throttle drives or brakes, and RunGearbox sets the
// revolutions and shift state that BurnFuel uses.
void CarController::Drive(float dt) {
  Rigidbody& body = *body_;
  CarFigures& f = figures;
  const Vec3 velocity = body.Velocity();
  const float forwardSpeed = glm::dot(velocity, Object().Forward());
  // Road speed: over the ground, not the bobbing of the springs.
  const Vec3 up = Object().Up();
  f.speedKmh = glm::length(velocity - glm::dot(velocity, up) * up) * 3.6f;

  const float throttle = std::clamp(input.throttle, -1.0f, 1.0f);
  // Direction changes only near standstill. Full back throttle at 20 m/s forward keeps direction 1
  // and brakes; once the speed is below 0.5 m/s direction becomes -1 and the same throttle drives
  // in reverse.
  if (throttle < -0.01f && forwardSpeed < 0.5f)
    f.direction = -1;
  else if (throttle > 0.01f && forwardSpeed > -0.5f)
    f.direction = 1;
  const float drive = throttle * f.direction > 0 ? std::abs(throttle) : 0;
  const float brake = throttle * f.direction < 0 ? std::abs(throttle) : 0;
  // The gearbox indexes gearRatios, so an empty list ends the step here, before the wheels are
  // touched.
  if (gearRatios.empty()) return;

  float radius = 0;
  int driven = 0;
  for (const WheelSetup& wheel : wheels)
    if (wheel.driven) radius += wheel.radius, ++driven;
  // Average radius of the driven wheels. The fallback keeps the divisions below valid when none is
  // driven.
  radius = driven ? radius / driven : 0.35f;
  // Metres per second to wheel revolutions per minute. At 10 m/s and radius 0.35 this is about
  // 273, which the default first gear (3.4 * 4.6) turns into about 4267 engine rpm. Rolling
  // against the chosen direction counts as 0.
  const float wheelRpm = std::max(0.0f, forwardSpeed * f.direction) / (2 * Math::kPi * radius) * 60;
  RunGearbox(dt, drive, wheelRpm);
  f.neutral = std::abs(throttle) < 0.05f && f.speedKmh < 1;

  const float wheelForce = BurnFuel(dt, drive) / radius;
  ApplyToWheels(driven ? wheelForce / driven * f.direction : 0, brake);
  // Drag grows with the square of the speed: 0.45 at 30 m/s gives 405 N.
  body.AddForce(-airDrag * velocity * glm::length(velocity));
}

// Reverse has a single ratio and ignores gear. Going forward, gear must be a valid index into
// gearRatios.
float CarController::RatioOf(int gear) const {
  return (figures.direction > 0 ? gearRatios[gear] : reverseRatio) * finalDrive;
}

// A shift is a countdown: while shiftTimer_ runs, the old gear stays in the figures, BurnFuel
// gives no torque and the revolutions move towards those of the coming gear.
void CarController::RunGearbox(float dt, float drive, float wheelRpm) {
  CarFigures& f = figures;
  const int gears = static_cast<int>(gearRatios.size());
  if (f.direction < 0) f.gear = 0, shiftTimer_ = 0;
  f.gear = std::clamp(f.gear, 0, gears - 1);
  // Finished before the target is worked out, so the new ratio counts in this step. The timer is
  // set to exactly 0 because later tests compare it with 0.
  if (shiftTimer_ > 0 && (shiftTimer_ -= dt) <= 0) {
    shiftTimer_ = 0;
    f.gear = shiftTarget_;
  }

  float target = 0;
  if (engineRunning) {
    if (shiftTimer_ > 0)
      target = wheelRpm * RatioOf(shiftTarget_);
    else if (grounded_)
      target = wheelRpm * RatioOf(f.gear);
    else
      target = idleRpm + drive * (maxEngineRpm - idleRpm);  // wheels free in the air
    // At standstill the wheels ask for 0 rpm; the lower bound keeps the engine idling.
    target = std::clamp(target, idleRpm, maxEngineRpm);
  }
  // A switched-off engine does not turn.
  f.engineRpm = engineRunning ? Math::MoveTowards(f.engineRpm, target, kRevRisePerSecond * dt) : 0;

  // Free wheels let the engine race, so gears change only on the ground.
  if (f.direction > 0 && grounded_ && shiftTimer_ == 0) {
    // The downshift test keeps the gears from hunting: the lower gear must stay below 95% of
    // upshiftRpm, 5985 by default, or it would soon shift up again.
    if (f.engineRpm >= upshiftRpm && f.gear + 1 < gears && drive > 0) {
      shiftTarget_ = f.gear + 1;
      shiftTimer_ = shiftTime;
    } else if (f.engineRpm < downshiftRpm && f.gear > 0 &&
               wheelRpm * RatioOf(f.gear - 1) < upshiftRpm * 0.95f) {
      shiftTarget_ = f.gear - 1;
      shiftTimer_ = shiftTime;
    }
  }
  f.changingGear = shiftTimer_ > 0;
}

float CarController::BurnFuel(float dt, float drive) {
  CarFigures& f = figures;
  // fuelInput works as a switch here: any value above 0 lets the full torque through.
  const bool fuelled = engineRunning && fuelInput > 0 && f.fuel > 0;
  float torque = 0;
  if (fuelled && drive > 0 && shiftTimer_ == 0) {
    // The limiter fades the torque over the last 200 revolutions.
    const float limiter = std::clamp((maxEngineRpm - f.engineRpm) / 200, 0.0f, 1.0f);
    // At 4000 rpm and full throttle in the default first gear: 280 * 15.64, about 4379 at the
    // axle.
    torque = TorqueAt(f.engineRpm) * drive * limiter * RatioOf(f.gear);
    f.fuel = std::max(0.0f, f.fuel - fuelUse * drive * (f.engineRpm / maxEngineRpm) * dt);
  }
  const float heatTarget =
      engineRunning ? 60 + 50 * (f.engineRpm / maxEngineRpm) * (f.engineRpm / maxEngineRpm)
                    : kAmbientHeat;
  // Closes about 5% of the gap per second; the cap of 1 prevents overshoot on a very long step.
  // The target is 110 at maximum revolutions and 72.5 at half of them.
  f.engineHeat += (heatTarget - f.engineHeat) * std::min(1.0f, 0.05f * dt);
  return torque;
}

void CarController::ApplyToWheels(float drivenWheelForce, float brake) {
  const float steer = std::clamp(input.steering, -1.0f, 1.0f) * maxSteerAngle * Math::kDegToRad;
  const float handbrake = std::clamp(input.handbrake, 0.0f, 1.0f);
  for (int i = 0; i < static_cast<int>(wheels.size()); ++i) {
    const WheelSetup& wheel = wheels[i];
    float engine = wheel.driven ? drivenWheelForce : 0;
    float braking = brake * brakeImpulse;
    if (wheel.handbrake && handbrake > 0) {
      // The stronger brake wins and the two do not add up: full brake gives 60, so a handbrake at
      // 0.4 (48) changes nothing.
      braking = std::max(braking, handbrake * handbrakeImpulse);
      engine = 0;  // a driven wheel ignores its brake
    }
    if (engine == 0 && braking == 0) braking = rollingImpulse;
    // Bullet keeps these values between steps, so zeros are written too. Index i fits because
    // Build added the wheels in list order.
    vehicle_->applyEngineForce(engine, i);
    vehicle_->setBrake(braking, i);
    vehicle_->setSteeringValue(wheel.steered ? steer : 0, i);
  }
}

void CarController::AfterStep(float) {
  if (!vehicle_ || !actionAdded_) return;
  // One wheel in contact is enough to count as grounded.
  grounded_ = false;
  // The car object's frame: the body's, moved back from the centre of mass.
  const btRigidBody& chassis = *body_->Body();
  btTransform carFrame = chassis.getWorldTransform();
  carFrame.setOrigin(carFrame * ToBt(-body_->CenterOfMass() * Object().LossyScale()));
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    btWheelInfo& info = vehicle_->getWheelInfo(i);
    grounded_ = grounded_ || info.m_raycastInfo.m_isInContact;
    SceneObject* visual = i < static_cast<int>(wheels.size()) ? wheels[i].visual.Get() : nullptr;
    if (!visual) continue;
    // False takes the chassis pose of the physics step, not the interpolated one, to match
    // carFrame.
    vehicle_->updateWheelTransform(i, false);
    if (visual->Parent() == &Object()) {
      // The usual case: placed in the car's own frame, without inverting a world matrix.
      const btTransform local = carFrame.inverseTimes(info.m_worldTransform);
      // A local position is scaled by its parent, so the offset is divided first: 1 m under a car
      // scaled by 2 becomes 0.5.
      visual->SetLocalPosition(FromBt(local.getOrigin()) / Object().LocalScale());
      visual->SetLocalRotation(FromBt(local.getRotation()));
    } else {
      const btTransform& t = info.m_worldTransform;
      visual->SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
    }
  }
}

SKY_REGISTER_COMPONENT(CarController);

SKY_FIELDS(WheelSetup, field("position", &WheelSetup::position),
           field("radius", &WheelSetup::radius, check::Positive),
           field("steered", &WheelSetup::steered), field("driven", &WheelSetup::driven),
           field("handbrake", &WheelSetup::handbrake), field("visual", &WheelSetup::visual));
// CheckRevolutions compares two fields, so it runs after loading and not as the check of either
// one.
SKY_FIELDS(CarController, field("idleRpm", &CarController::idleRpm, check::NotNegative),
           field("maxEngineRpm", &CarController::maxEngineRpm, check::Positive),
           field("torqueCurve", &CarController::torqueCurve),
           field("gearRatios", &CarController::gearRatios),
           field("reverseRatio", &CarController::reverseRatio),
           field("finalDrive", &CarController::finalDrive),
           field("upshiftRpm", &CarController::upshiftRpm),
           field("downshiftRpm", &CarController::downshiftRpm),
           field("shiftTime", &CarController::shiftTime), field("fuelUse", &CarController::fuelUse),
           field("maxSteerAngle", &CarController::maxSteerAngle),
           field("brakeImpulse", &CarController::brakeImpulse),
           field("handbrakeImpulse", &CarController::handbrakeImpulse),
           field("rollingImpulse", &CarController::rollingImpulse),
           field("airDrag", &CarController::airDrag, check::NotNegative),
           field("suspensionRestLength", &CarController::suspensionRestLength, check::NotNegative),
           field("suspensionStiffness", &CarController::suspensionStiffness),
           field("suspensionCompression", &CarController::suspensionCompression),
           field("suspensionRelaxation", &CarController::suspensionRelaxation),
           field("frictionSlip", &CarController::frictionSlip),
           field("rollInfluence", &CarController::rollInfluence),
           field("wheels", &CarController::wheels),
           field("centerOfMass", &CarController::centerOfMass),
           field("playerVehicle", &CarController::playerVehicle),
           field("fuelInput", &CarController::fuelInput),
           field("engineRunning", &CarController::engineRunning),
           afterLoad(&CarController::CheckRevolutions));

}  // namespace sky
