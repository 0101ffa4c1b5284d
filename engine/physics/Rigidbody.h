#pragma once
// A simulated body. Its object follows the simulation; while kinematic it is held by its
// transform instead. Drag is ours, not the solver's: each physics tick
// v <- v * max(0, 1 - drag * dt), for the linear and the angular velocity alike.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

class btRigidBody;
class btCollisionShape;

namespace sky {

class Collider;
class PhysicsWorld;

class Rigidbody : public Component {
 public:
  static bool DeclareFields();
  Rigidbody();
  ~Rigidbody() override;

  float Mass() const { return mass_; }
  void SetMass(float mass);
  float Drag() const { return drag_; }
  void SetDrag(float drag) { drag_ = drag; }
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag) { angularDrag_ = drag; }
  bool IsKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  bool UsesGravity() const { return useGravity_; }
  void SetUseGravity(bool use);

  // World axes; angular velocity in radians per second.
  Vec3 Velocity() const;
  void SetVelocity(const Vec3& velocity);
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(const Vec3& velocity);

  // Centre of mass in the object's local space (the origin unless set).
  const Vec3& CenterOfMass() const { return centerOfMass_; }
  void SetCenterOfMass(const Vec3& local);
  Vec3 WorldCenterOfMass() const;

  Vec3 Position() const;
  Quat Rotation() const;
  void SetPosition(const Vec3& position);
  void SetRotation(const Quat& rotation);

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  // Pushes the body away from `centre`, fading linearly to nothing at `radius` (0: no fall-off).
  // The push comes from a point `upwardsModifier` below the centre, which lifts bodies.
  void AddExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  void OnEnable() override;
  void OnDisable() override;

  // Whether the body is in the world (enabled, built); builds pending changes first.
  bool IsSimulated() const { return Live(); }

  // Host-internal.
  btRigidBody* Body() const { return body_.get(); }
  Collider* PartAt(int index) const {
    if (parts_.size() == 1) return parts_[0];
    return index >= 0 && index < static_cast<int>(parts_.size()) ? parts_[index] : nullptr;
  }

 private:
  friend class PhysicsWorld;

  void FieldsLoaded();
  void EnsureBuilt() const;
  // Brings the Bullet body up to date; false while there is none (disabled).
  bool Live() const;
  void ApplyMassProperties();
  Vec3 InverseInertiaTimes(const Vec3& torque) const;

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool kinematic_ = false;
  bool useGravity_ = true;
  Vec3 centerOfMass_{0, 0, 0};
  // Values while no Bullet body exists (disabled, or not built yet).
  Vec3 velocity_{0, 0, 0};
  Vec3 angularVelocity_{0, 0, 0};
  // Force and acceleration modes act during the next step.
  Vec3 pendingAcceleration_{0, 0, 0};
  Vec3 pendingTorque_{0, 0, 0};
  Vec3 pendingAngularAcceleration_{0, 0, 0};

  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btCollisionShape> ownShape_;  // compound or empty; else a part's shape
  std::vector<Collider*> parts_;
  bool inWorld_ = false;
  bool dirty_ = true;
  std::uint64_t syncedVersion_ = 0;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace sky
