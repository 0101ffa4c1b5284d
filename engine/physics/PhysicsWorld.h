#pragma once
// The rigid-body world of one engine, stepped at the fixed physics tick after the physics-tick
// moment: bodies and colliders are brought up to date with their objects, the world steps,
// moved bodies write their objects back, then trigger enter/stay/exit are sent.
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

class btDiscreteDynamicsWorld;

namespace sky {

class Engine;
class Collider;
class Rigidbody;

class PhysicsWorld : public FrameSystem {
 public:
  static constexpr float kGravity = -9.81f;

  PhysicsWorld();
  ~PhysicsWorld() override;
  static PhysicsWorld& Of(Engine& engine);
  static PhysicsWorld& Current();

  SystemOrder Priority() const override { return SystemOrder::Physics; }
  void OnPhysicsStep(float fixedDelta) override;

  // Nearest non-trigger hit along the ray; colliders that contain the origin are not hit.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit);

  Vec3 Gravity() const;
  void SetGravity(const Vec3& gravity);

  // Raised inside each step, just before and just after the world moves (the vehicle package
  // feeds its inputs and reads its wheels here). The argument is the step's delta time.
  Event<float> BeforeStep;
  Event<float> AfterStep;

  // Host-internal.
  btDiscreteDynamicsWorld& Bullet();
  // Builds what changed (bodies, static placements) so that a query sees the current scene.
  void UpdateStructure();

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Impl;

  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void MarkDirty(Rigidbody& body);
  void RebuildBody(Rigidbody& body);
  void PlaceSolo(Collider& collider);
  void SyncFromTransforms();
  void WriteBack();
  void DispatchTriggers();

  std::unique_ptr<Impl> impl_;
};

}  // namespace sky
