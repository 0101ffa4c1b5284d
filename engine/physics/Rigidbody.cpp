/*
 * Keeps a body's designer settings and forwards motion requests to the Bullet body that the
 * physics world builds for it. Changes to mass, gravity use, centre of mass or the kinematic flag
 * mark the body dirty, so the world rebuilds it later. Velocities live in Bullet while the body is
 * in the world and in this component's own fields otherwise. Continuous forces and torques are
 * summed in pending fields, while impulses and velocity changes take effect at once. A kinematic
 * body ignores them all and reports zero velocity.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/assets/Fields.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/PhysicsWorld.h"

namespace sky {

using bullet::FromBt;
using bullet::ToBt;

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
  world_ = &PhysicsWorld::Of(Object().Owner());
  world_->Add(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->Remove(*this);
  world_ = nullptr;
}

void Rigidbody::EnsureBuilt() const {
  // UpdateStructure brings the whole scene's pending changes up to date, not just this body, so
  // the first call after a change can cost more.
  if (world_ && (dirty_ || !inWorld_)) world_->UpdateStructure();
}

bool Rigidbody::Live() const {
  // Builds first, so a true result means body_ can be used now; on false, as when disabled, the
  // velocity setters store the value in their own fields.
  EnsureBuilt();
  return inWorld_;
}

void Rigidbody::ApplyMassProperties() {
  if (!body_) return;
  // Bullet treats zero mass as immovable by forces, which is what a kinematic body needs.
  if (kinematic_ || mass_ <= 0) {
    body_->setMassProps(0, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    // The fallback below is 0.4 m r² with r = 0.5: mass 10 gives 1 about each axis.
    body_->getCollisionShape()->calculateLocalInertia(mass_, inertia);
    // A body without colliders still turns: give it the inertia of a unit sphere.
    if (inertia.isZero()) inertia = btVector3(1, 1, 1) * (0.4f * mass_ * 0.25f);
    body_->setMassProps(mass_, inertia);
  }
  // InverseInertiaTimes reads the world-space tensor, which Bullet derives from the new inertia
  // and the current rotation.
  body_->updateInertiaTensor();
}

void Rigidbody::SetMass(float mass) {
  // The floor keeps divisions by mass_ finite; a mass of 0 becomes tiny rather than making the
  // body static.
  mass_ = std::max(mass, 1e-7f);
  // A kinematic body has zero mass in Bullet, so its new mass is just stored until SetKinematic
  // releases it and marks it dirty.
  if (body_ && inWorld_ && !kinematic_) {
    // Mass changes need the body out of the world for Bullet to refile it.
    world_->MarkDirty(*this);
  }
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  // Frozen or released, the body starts from rest.
  velocity_ = angularVelocity_ = Vec3(0);
  if (inWorld_) {
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
  }
  // Forces gathered before the switch must not act after it.
  pendingAcceleration_ = pendingTorque_ = pendingAngularAcceleration_ = Vec3(0);
  if (world_) world_->MarkDirty(*this);
}

void Rigidbody::SetUseGravity(bool use) {
  if (useGravity_ == use) return;
  useGravity_ = use;
  if (world_) world_->MarkDirty(*this);
}

Vec3 Rigidbody::Velocity() const {
  if (kinematic_) return Vec3(0);
  return inWorld_ ? FromBt(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
  if (kinematic_) return;
  if (Live()) {
    body_->setLinearVelocity(ToBt(velocity));
    // A sleeping body would ignore its new velocity until something woke it.
    body_->activate(true);
  } else {
    velocity_ = velocity;
  }
}

Vec3 Rigidbody::AngularVelocity() const {
  if (kinematic_) return Vec3(0);
  return inWorld_ ? FromBt(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& velocity) {
  if (kinematic_) return;
  if (Live()) {
    body_->setAngularVelocity(ToBt(velocity));
    body_->activate(true);
  } else {
    angularVelocity_ = velocity;
  }
}

void Rigidbody::SetCenterOfMass(const Vec3& local) {
  if (centerOfMass_ == local) return;
  centerOfMass_ = local;
  if (world_) world_->MarkDirty(*this);
}

Vec3 Rigidbody::WorldCenterOfMass() const {
  return Object().TransformPoint(centerOfMass_);
}
Vec3 Rigidbody::Position() const {
  return Object().Position();
}
Quat Rigidbody::Rotation() const {
  return Object().Rotation();
}
void Rigidbody::SetPosition(const Vec3& position) {
  // Moves the scene object; the world brings the body up to date with it before the next step.
  Object().SetPosition(position);
}
void Rigidbody::SetRotation(const Quat& rotation) {
  Object().SetRotation(rotation);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (kinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      // Summed as acceleration, so a later mass change doesn't alter it: force 10 on mass 2 adds
      // 5.
      pendingAcceleration_ += force / mass_;
      break;
    case ForceMode::Acceleration:
      pendingAcceleration_ += force;
      break;
    case ForceMode::Impulse:
      SetVelocity(Velocity() + force / mass_);
      break;
    case ForceMode::VelocityChange:
      SetVelocity(Velocity() + force);
      break;
  }
}

Vec3 Rigidbody::InverseInertiaTimes(const Vec3& torque) const {
  // With no Bullet body there is no tensor, so the mass stands in for the inertia.
  if (!inWorld_) return torque / mass_;
  return FromBt(body_->getInvInertiaTensorWorld() * ToBt(torque));
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (kinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      // Unlike forces, torque is kept undivided, apart from angular accelerations, because it
      // still needs the inertia.
      pendingTorque_ += torque;
      break;
    case ForceMode::Acceleration:
      pendingAngularAcceleration_ += torque;
      break;
    case ForceMode::Impulse:
      // Called for its side effect: the body must be built before the next line reads its velocity
      // and inertia tensor.
      Live();
      SetAngularVelocity(AngularVelocity() + InverseInertiaTimes(torque));
      break;
    case ForceMode::VelocityChange:
      SetAngularVelocity(AngularVelocity() + torque);
      break;
  }
}

void Rigidbody::AddExplosionForce(float force, const Vec3& centre, float radius,
                                  float upwardsModifier, ForceMode mode) {
  if (kinematic_) return;
  const Vec3 at = WorldCenterOfMass();
  const float distance = glm::length(at - centre);
  if (radius > 0 && distance > radius) return;
  // Falls linearly to zero at the edge: distance 4 of radius 10 leaves 0.6. A radius of zero or
  // less means no limit and full force.
  const float falloff = radius > 0 ? 1 - distance / radius : 1;
  // Lowering the origin tilts every push upwards.
  Vec3 away = at - (centre - Vec3(0, upwardsModifier, 0));
  const float length = glm::length(away);
  // A body right at the lowered origin has no direction to be pushed in, so it goes up.
  away = length > Math::kEpsilon ? away / length : Math::kUp;
  AddForce(away * (force * falloff), mode);
}

void Rigidbody::FieldsLoaded() {
  // Loading bypasses SetMass, so its floor is applied again here.
  mass_ = std::max(mass_, 1e-7f);
  if (world_) world_->MarkDirty(*this);
}

SKY_REGISTER_COMPONENT(Rigidbody);

bool Rigidbody::DeclareFields() {
  using namespace declare;
  return sky::DeclareFields<Rigidbody>(
      "Rigidbody", field("mass", &Rigidbody::mass_, check::Positive),
      field("drag", &Rigidbody::drag_, check::NotNegative),
      field("angularDrag", &Rigidbody::angularDrag_, check::NotNegative),
      field("isKinematic", &Rigidbody::kinematic_), field("useGravity", &Rigidbody::useGravity_),
      field("centerOfMass", &Rigidbody::centerOfMass_), afterLoad(&Rigidbody::FieldsLoaded),
      needsNonZeroScale());
}
static const bool g_rigidbodyFields = Rigidbody::DeclareFields();

}  // namespace sky
