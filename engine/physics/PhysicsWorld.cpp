/*
 * Keeps a Bullet world in step with scene colliders and rigid bodies, and answers raycasts. Adding
 * or removing components mostly records the change; UpdateStructure later assigns colliders to
 * bodies or places them alone, rebuilds dirty bodies and copies moved transforms into Bullet. A
 * physics step runs that update, applies stored pushes and drag, simulates, writes poses back to
 * the scene and then sends trigger messages. Raycast runs the same update first. Transform
 * versions tell moves made by the scene from poses written by the simulation.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace sky {

using bullet::FromBt;
using bullet::ToBt;

namespace {

// What a Bullet collision object stands for, in its user index.
constexpr int kSoloCollider = 1;
// PartOf casts the user pointer by this index, so the two must be set together.
constexpr int kBody = 2;

// The trigger comes first, so one overlap compares equal from step to step whichever way round
// Bullet reports it.
struct TriggerPair {
  Collider* trigger;
  Collider* other;
  bool operator==(const TriggerPair&) const = default;
};

// Finds the collider behind a Bullet object. The index matters only for bodies, whose compound
// children are added in the order of parts_; an object with another user index gives null.
Collider* PartOf(const btCollisionObject* object, int index) {
  if (object->getUserIndex() == kSoloCollider)
    return static_cast<Collider*>(object->getUserPointer());
  if (object->getUserIndex() != kBody) return nullptr;
  return static_cast<Rigidbody*>(object->getUserPointer())->PartAt(index);
}

// Bullet fills its pools up front; a few hundred contacts are plenty, and beyond them it takes
// memory from the heap, with the same results.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}

}  // namespace

// Declaration order matters: the world refers to the four Bullet parts above it, so it must be
// built after them and destroyed before them.
struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config{PoolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> bodies;
  // Colliders placed on their own, with their object and its last synced transform version
  // side by side: the per-step move check reads one object per collider.
  struct Solo {
    const SceneObject* object;
    std::uint64_t version;
    Collider* collider;
  };
  std::vector<Solo> solos;
  void EraseSolo(const Collider* c) {
    std::erase_if(solos, [c](const Solo& s) { return s.collider == c; });
  }
  // Overlaps found by the last dispatch; comparing them with the new ones tells enter, stay and
  // exit apart.
  std::vector<TriggerPair> inside;
  // Number of registered triggers, which lets DispatchTriggers return early when there are none.
  int triggers = 0;
  bool dirty = false;

  Impl() {
    world.setGravity(btVector3(0, PhysicsWorld::kGravity, 0));
    // Static objects that move are refreshed one by one (SyncFromTransforms).
    world.setForceUpdateAllAabbs(false);
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  // Components normally leave first; detach what is left so Bullet frees nothing twice.
  for (Rigidbody* b : impl_->bodies)
    if (b->inWorld_) impl_->world.removeRigidBody(b->body_.get());
  for (const Impl::Solo& solo : impl_->solos)
    if (Collider* c = solo.collider; c->soloInWorld_)
      impl_->world.removeCollisionObject(c->solo_.get());
  // With world_ cleared, a collider disabled later does not call into the destroyed world.
  for (Rigidbody* b : impl_->bodies) b->world_ = nullptr, b->inWorld_ = false;
  for (Collider* c : impl_->colliders) c->world_ = nullptr, c->soloInWorld_ = false;
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  return engine.System<PhysicsWorld>();
}
PhysicsWorld& PhysicsWorld::Current() {
  return Of(Engine::Current());
}
btDiscreteDynamicsWorld& PhysicsWorld::Bullet() {
  return impl_->world;
}

Vec3 PhysicsWorld::Gravity() const {
  return FromBt(impl_->world.getGravity());
}

// A Bullet body keeps its own copy of gravity, so the new value is passed on to those already in
// the world, and sleeping ones are woken to feel it. Bodies outside get it when RebuildBody adds
// them.
void PhysicsWorld::SetGravity(const Vec3& gravity) {
  impl_->world.setGravity(ToBt(gravity));
  for (Rigidbody* b : impl_->bodies)
    if (b->inWorld_ && b->useGravity_ && !b->kinematic_) {
      b->body_->setGravity(ToBt(gravity));
      b->body_->activate(true);
    }
}

void PhysicsWorld::Add(Collider& c) {
  impl_->colliders.push_back(&c);
  c.placed_ = false;
  c.owner_ = nullptr;
  // Remembers what was counted, so that Remove takes back the same amount even if trigger_ has
  // changed since.
  c.countedAsTrigger_ = c.trigger_;
  if (c.trigger_) ++impl_->triggers;
  impl_->dirty = true;
}

void PhysicsWorld::Remove(Collider& c) {
  std::erase(impl_->colliders, &c);
  if (c.owner_) {
    // The body may hold this collider's shape: take it out until it is rebuilt.
    Rigidbody& owner = *c.owner_;
    if (owner.inWorld_) {
      // Saved because RebuildBody sets the body's velocity from these fields; without this the
      // body would lose the motion it had gained in the simulation.
      owner.velocity_ = FromBt(owner.body_->getLinearVelocity());
      owner.angularVelocity_ = FromBt(owner.body_->getAngularVelocity());
      impl_->world.removeRigidBody(owner.body_.get());
      owner.inWorld_ = false;
    }
    std::erase(owner.parts_, &c);
    MarkDirty(owner);
  }
  if (c.soloInWorld_) {
    impl_->world.removeCollisionObject(c.solo_.get());
    c.soloInWorld_ = false;
  }
  // The move check dereferences the stored object and collider, so the entry must not outlive the
  // registration.
  impl_->EraseSolo(&c);
  if (c.countedAsTrigger_) --impl_->triggers;
  c.countedAsTrigger_ = false;
  // Pairs with a collider that is gone end without an exit: the collider can no longer be passed.
  std::erase_if(impl_->inside,
                [&](const TriggerPair& p) { return p.trigger == &c || p.other == &c; });
  c.owner_ = nullptr;
  c.placed_ = false;
}

void PhysicsWorld::Add(Rigidbody& b) {
  impl_->bodies.push_back(&b);
  MarkDirty(b);
  // Colliders at or below its object may move from static placements into this body.
  for (Collider* c : impl_->colliders)
    if (!c->owner_ && (&c->Object() == &b.Object() || c->Object().IsChildOf(b.Object())))
      c->placed_ = false;
}

// Saves the velocities, then releases the body's colliders. The next update places each of them
// again, either in a body further up the hierarchy or alone.
void PhysicsWorld::Remove(Rigidbody& b) {
  std::erase(impl_->bodies, &b);
  if (b.inWorld_) {
    b.velocity_ = FromBt(b.body_->getLinearVelocity());
    b.angularVelocity_ = FromBt(b.body_->getAngularVelocity());
    impl_->world.removeRigidBody(b.body_.get());
    b.inWorld_ = false;
  }
  for (Collider* c : b.parts_) {
    c->owner_ = nullptr;
    c->placed_ = false;
  }
  b.parts_.clear();
  impl_->dirty = true;
}

void PhysicsWorld::MarkDirty(Rigidbody& b) {
  b.dirty_ = true;
  impl_->dirty = true;
}

// Colliders are placed before bodies are rebuilt, because placing them fills parts_ and marks the
// owners dirty. Transforms come last, when the Bullet objects exist.
void PhysicsWorld::UpdateStructure() {
  if (impl_->dirty) {
    impl_->dirty = false;
    for (Collider* c : impl_->colliders) {
      if (c->placed_) continue;
      // A collider being placed again leaves its old solo placement first; otherwise it could be
      // in the world twice, or both alone and in a body.
      if (c->soloInWorld_) {
        impl_->world.removeCollisionObject(c->solo_.get());
        c->soloInWorld_ = false;
        impl_->EraseSolo(c);
      }
      Rigidbody* owner = nullptr;
      if (!c->StaysSeparate()) {
        // Climbs from the collider's own object to the root, so the nearest body registered with
        // this world wins.
        for (const SceneObject* o = &c->Object(); o && !owner; o = o->Parent())
          for (Rigidbody* b : o->GetComponents<Rigidbody>())
            if (b->world_ == this) {
              owner = b;
              break;
            }
      }
      c->placed_ = true;
      c->owner_ = owner;
      if (owner) {
        // The body may already list this collider, and a second entry would add its shape twice.
        if (std::find(owner->parts_.begin(), owner->parts_.end(), c) == owner->parts_.end())
          owner->parts_.push_back(c);
        owner->dirty_ = true;
      } else {
        PlaceSolo(*c);
      }
    }
    for (Rigidbody* b : impl_->bodies)
      if (b->dirty_) RebuildBody(*b);
  }
  SyncFromTransforms();
}

// Puts a collider without a body into the world as a static object. The Bullet object is made once
// and reused by later placements.
void PhysicsWorld::PlaceSolo(Collider& c) {
  if (!c.solo_) c.solo_ = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.solo_;
  o.setCollisionShape(&c.Shape());
  o.setUserPointer(&c);
  o.setUserIndex(kSoloCollider);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  // Bullet still generates contacts for such an object but does not push anything;
  // DispatchTriggers reads those contacts.
  if (c.trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  o.setWorldTransform(ToBt(c.ShapePosition(), c.Object().Rotation()));
  // Asleep, a static object is left out of the world's per-step bounds update; a move
  // refreshes its bounds (SyncFromTransforms). Active bodies still collide with it.
  o.forceActivationState(ISLAND_SLEEPING);
  // The mask leaves out the static group, so objects placed this way form no pairs with one
  // another.
  impl_->world.addCollisionObject(&o, btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  c.soloInWorld_ = true;
  // The current version is stored with the placement, so the sync that follows does not repeat it.
  impl_->solos.push_back({&c.Object(), c.Object().TransformVersion(), &c});
}

// Brings the Bullet body in line with the component: shape, pose, mass, flags and velocity. The
// body is out of the world while these change and is added again at the end, so Bullet takes it in
// with its new settings.
void PhysicsWorld::RebuildBody(Rigidbody& b) {
  btDiscreteDynamicsWorld& world = impl_->world;
  if (b.inWorld_) {
    b.velocity_ = FromBt(b.body_->getLinearVelocity());
    b.angularVelocity_ = FromBt(b.body_->getAngularVelocity());
    world.removeRigidBody(b.body_.get());
    b.inWorld_ = false;
  }
  SceneObject& object = b.Object();
  const Quat rotation = object.Rotation();
  // Bullet treats a body's origin as its centre of mass, so the frame sits there and not at the
  // object's origin.
  const Vec3 origin = object.TransformPoint(b.centerOfMass_);
  const btTransform frame = ToBt(origin, rotation);

  btCollisionShape* shape = nullptr;
  std::unique_ptr<btCollisionShape> own;
  // A single part on the body's own object, with no offset of its own or of the centre of mass,
  // already matches the body frame and needs no compound.
  const bool simple = b.parts_.size() == 1 && &b.parts_[0]->Object() == &object &&
                      b.parts_[0]->Center() == Vec3(0) && b.centerOfMass_ == Vec3(0);
  if (simple) {
    shape = &b.parts_[0]->Shape();
  } else if (b.parts_.empty()) {
    // A body without colliders still needs a shape, so it can move but touches nothing.
    own = std::make_unique<btEmptyShape>();
  } else {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts_.size()));
    const btTransform inverse = frame.inverse();
    for (std::size_t i = 0; i < b.parts_.size(); ++i) {
      Collider& part = *b.parts_[i];
      // Children are placed relative to the body frame: with an unrotated frame at (0, 5, 0), a
      // part at (1, 5, 0) becomes a child at (1, 0, 0).
      compound->addChildShape(inverse * ToBt(part.ShapePosition(), part.Object().Rotation()),
                              &part.Shape());
    }
    own = std::move(compound);
  }
  if (own) shape = own.get();

  if (!b.body_) {
    // No motion state is given, so poses pass directly through the body's world transform in both
    // directions.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
    b.body_ = std::make_unique<btRigidBody>(info);
    b.body_->setUserPointer(&b);
    b.body_->setUserIndex(kBody);
  } else {
    b.body_->setCollisionShape(shape);
  }
  b.ownShape_ = std::move(own);  // the old shape goes only after the body lets go of it
  btRigidBody& body = *b.body_;
  body.setWorldTransform(frame);
  // Without this Bullet would still hold the previous pose for interpolation and could take the
  // jump for movement.
  body.setInterpolationWorldTransform(frame);
  // Bullet's damping stays off because OnPhysicsStep applies drag itself.
  body.setDamping(0, 0);
  b.ApplyMassProperties();
  if (b.kinematic_) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // A kinematic body must not fall asleep, since it is moved from outside the simulation.
    body.setActivationState(DISABLE_DEACTIVATION);
    b.velocity_ = b.angularVelocity_ = Vec3(0);
  } else {
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // Bullet's ordinary state setter refuses to leave DISABLE_DEACTIVATION, so a body that was
    // kinematic has to be forced back.
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }
  body.setLinearVelocity(ToBt(b.velocity_));
  body.setAngularVelocity(ToBt(b.angularVelocity_));
  body.setInterpolationLinearVelocity(ToBt(b.velocity_));
  body.setInterpolationAngularVelocity(ToBt(b.angularVelocity_));
  // The flag keeps addRigidBody from giving the world's gravity to a body that opted out.
  if (b.useGravity_)
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  else
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  world.addRigidBody(&body);
  // Set after adding, because addRigidBody may itself overwrite the body's gravity.
  body.setGravity(b.useGravity_ ? world.getGravity() : btVector3(0, 0, 0));
  b.inWorld_ = true;
  b.dirty_ = false;
  b.syncedVersion_ = object.TransformVersion();
}

// Copies into Bullet the poses of objects whose transform version changed since the last sync.
// Unchanged ones cost one comparison.
void PhysicsWorld::SyncFromTransforms() {
  btDiscreteDynamicsWorld& world = impl_->world;
  for (Impl::Solo& solo : impl_->solos) {
    const std::uint64_t version = solo.object->TransformVersion();
    if (version == solo.version) continue;
    solo.version = version;
    Collider* c = solo.collider;
    btCollisionObject& o = *c->solo_;
    btCollisionShape& shape = c->Shape();  // rebuilt if the scale changed
    if (o.getCollisionShape() != &shape) o.setCollisionShape(&shape);
    o.setWorldTransform(ToBt(c->ShapePosition(), c->Object().Rotation()));
    // The world does not refresh the bounds of sleeping objects by itself, so without this the
    // broadphase would keep looking at the old place.
    world.updateSingleAabb(&o);
  }
  for (Rigidbody* b : impl_->bodies) {
    if (!b->inWorld_) continue;
    SceneObject& object = b->Object();
    const std::uint64_t version = object.TransformVersion();
    if (version == b->syncedVersion_) continue;
    // Moved by its transform: the body jumps there and keeps its velocity.
    b->syncedVersion_ = version;
    const btTransform frame = ToBt(object.TransformPoint(b->centerOfMass_), object.Rotation());
    btRigidBody& body = *b->body_;
    body.setWorldTransform(frame);
    body.setInterpolationWorldTransform(frame);
    if (!b->kinematic_) body.activate(true);
    world.updateSingleAabb(&body);
  }
}

// The order matters: pushes and drag change velocities before the solver runs, and trigger
// messages go out last, when the scene already has the new poses.
void PhysicsWorld::OnPhysicsStep(float dt) {
  UpdateStructure();
  BeforeStep(dt);
  for (Rigidbody* b : impl_->bodies) {
    if (!b->inWorld_ || b->kinematic_) continue;
    btRigidBody& body = *b->body_;
    const bool pushed = b->pendingAcceleration_ != Vec3(0) || b->pendingTorque_ != Vec3(0) ||
                        b->pendingAngularAcceleration_ != Vec3(0);
    if (pushed) {
      body.activate(true);
      // Acceleration becomes a change of velocity here, independent of mass: 10 over a step of
      // 0.02 adds 0.2.
      body.setLinearVelocity(body.getLinearVelocity() + ToBt(b->pendingAcceleration_ * dt));
      body.setAngularVelocity(body.getAngularVelocity() +
                              ToBt(b->pendingAngularAcceleration_ * dt));
      // Torque is left to Bullet, which takes the body's inertia into account.
      body.applyTorque(ToBt(b->pendingTorque_));
      // Cleared once used, so a push lasts for one step. Kinematic bodies and bodies outside the
      // world were skipped above.
      b->pendingAcceleration_ = b->pendingTorque_ = b->pendingAngularAcceleration_ = Vec3(0);
    }
    // Drag 0.5 over 0.02 keeps 0.99 of the velocity. Drag 100 would give a factor of -1; the floor
    // of 0 stops the body instead of reversing it.
    if (b->drag_ > 0)
      body.setLinearVelocity(body.getLinearVelocity() * std::max(0.0f, 1 - b->drag_ * dt));
    if (b->angularDrag_ > 0)
      body.setAngularVelocity(body.getAngularVelocity() * std::max(0.0f, 1 - b->angularDrag_ * dt));
  }
  // Zero substeps makes Bullet take one step of exactly dt, with no time carried over or
  // interpolated.
  impl_->world.stepSimulation(dt, 0, dt);
  WriteBack();
  AfterStep(dt);
  DispatchTriggers();
}

void PhysicsWorld::WriteBack() {
  for (Rigidbody* b : impl_->bodies) {
    // Sleeping bodies have not moved; skipping them leaves their transform versions unchanged.
    if (!b->inWorld_ || b->kinematic_ || !b->body_->isActive()) continue;
    const btTransform& t = b->body_->getWorldTransform();
    const Quat rotation = FromBt(t.getRotation());
    Vec3 position = FromBt(t.getOrigin());
    SceneObject& object = b->Object();
    // Goes back from the centre of mass to the object's origin. With centre (0, -0.5, 0), scale 2,
    // no rotation and the body at height 3, the object ends up at 3 + 1 = 4.
    if (b->centerOfMass_ != Vec3(0))
      position -= rotation * (b->centerOfMass_ * object.LossyScale());
    object.SetPositionAndRotation(position, rotation);
    // Recording the version keeps the next sync from taking this write for a move made by the
    // scene.
    b->syncedVersion_ = object.TransformVersion();
  }
}

void PhysicsWorld::DispatchTriggers() {
  // Pairs left from the last step still need their exits, so both conditions must hold before
  // leaving.
  if (impl_->triggers == 0 && impl_->inside.empty()) return;
  std::vector<TriggerPair> now;
  btCollisionDispatcher& dispatcher = impl_->dispatcher;
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const btCollisionObject* a = manifold->getBody0();
    const btCollisionObject* b = manifold->getBody1();
    // Checking solo colliders is enough, because a trigger stays separate and never becomes part
    // of a body.
    const bool triggerA = a->getUserIndex() == kSoloCollider &&
                          static_cast<Collider*>(a->getUserPointer())->IsTrigger();
    const bool triggerB = b->getUserIndex() == kSoloCollider &&
                          static_cast<Collider*>(b->getUserPointer())->IsTrigger();
    if (triggerA == triggerB) continue;  // no trigger, or two triggers
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      // Bullet also keeps points for shapes that are near but still apart; a positive distance
      // means no overlap yet.
      if (point.getDistance() > 0) continue;
      Collider* ca = PartOf(a, point.m_index0);
      Collider* cb = PartOf(b, point.m_index1);
      if (!ca || !cb) continue;
      const TriggerPair pair = triggerA ? TriggerPair{ca, cb} : TriggerPair{cb, ca};
      // A pair may have several contact points or manifolds but counts once.
      if (std::find(now.begin(), now.end(), pair) == now.end()) now.push_back(pair);
    }
  }
  // A stable order, independent of where Bullet keeps its manifolds.
  std::sort(now.begin(), now.end(), [](const TriggerPair& x, const TriggerPair& y) {
    // Sorted by the trigger first, then by the other collider, both in order of creation.
    if (x.trigger != y.trigger) return x.trigger->CreationIndex() < y.trigger->CreationIndex();
    return x.other->CreationIndex() < y.other->CreationIndex();
  });

  struct Message {
    // Held as references that can be tested, because a receiver may remove a collider that later
    // messages still name.
    Ref<Collider> trigger, other;
    TriggerPhase phase;
  };
  std::vector<Message> messages;
  for (const TriggerPair& p : now) {
    const bool was =
        std::find(impl_->inside.begin(), impl_->inside.end(), p) != impl_->inside.end();
    messages.push_back({p.trigger, p.other, was ? TriggerPhase::Stay : TriggerPhase::Enter});
  }
  for (const TriggerPair& p : impl_->inside)
    if (std::find(now.begin(), now.end(), p) == now.end())
      messages.push_back({p.trigger, p.other, TriggerPhase::Exit});
  // Replaced before the messages go out, so a collider removed by a receiver is erased from the
  // new list and not from one about to be overwritten.
  impl_->inside = std::move(now);

  for (const Message& message : messages) {
    if (!message.trigger || !message.other) continue;
    Collider& trigger = *message.trigger;
    Collider& other = *message.other;
    Engine& engine = trigger.Object().Owner();
    engine.SendTrigger(trigger.Object(), message.phase, other);
    // Checked again after each send, since the receiver just called may have removed either
    // collider.
    if (!message.trigger || !message.other) continue;
    engine.SendTrigger(other.Object(), message.phase, trigger);
    // A body made of child colliders hears about them on its own object too.
    if (!message.trigger || !message.other) continue;
    if (Rigidbody* body = other.AttachedRigidbody(); body && &body->Object() != &other.Object())
      engine.SendTrigger(body->Object(), message.phase, trigger);
  }
}

namespace {

// Keeps the nearest solid collider along a ray. Triggers are dropped before the shape test, and
// shapes that contain the ray's start are dropped when they report a hit.
struct NearestSolidHit : btCollisionWorld::ClosestRayResultCallback {
  NearestSolidHit(const btVector3& from, const btVector3& to, const Vec3& origin)
      : ClosestRayResultCallback(from, to), origin(origin) {
    m_flags = bullet::kRayFlags;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
    return ClosestRayResultCallback::needsCollision(proxy);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
    // For a compound this holds the child index. The box test passes no shape info, and 0 is then
    // the single part of a body that uses its shape directly.
    const int part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
    Collider* c = PartOf(result.m_collisionObject, part);
    // Returning the closest fraction unchanged rejects the hit without shortening the ray, so
    // shapes behind it can still be found.
    if (!c || c->IsTrigger()) return m_closestHitFraction;
    // Like a surface seen from inside: a ray that starts in a solid shape does not hit it.
    const Vec3 local = glm::inverse(c->Object().Rotation()) * (origin - c->ShapePosition());
    if (c->ContainsShapePoint(local)) return m_closestHitFraction;
    collider = c;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
  }

  Vec3 origin;
  Collider* collider = nullptr;
};

}  // namespace

// Distances are in world units whatever the length of the direction. On a miss the function
// returns false and leaves hit untouched.
bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           RaycastHit& hit) {
  const float length = glm::length(direction);
  // Written as negated comparisons so that NaN is rejected along with zero and negative values.
  if (!(length > Math::kEpsilon) || !(maxDistance > 0)) return false;
  // Makes the query see colliders and transforms changed since the last step.
  UpdateStructure();
  // The cap keeps the end point finite when the caller passes an infinite distance.
  const float reach = std::min(maxDistance, 1e6f);
  const Vec3 to = origin + direction / length * reach;
  NearestSolidHit callback(ToBt(origin), ToBt(to), origin);
  bullet::RayTest(impl_->world, ToBt(origin), ToBt(to), callback);
  if (!callback.hasHit() || !callback.collider) return false;
  hit.collider = callback.collider;
  hit.object = &callback.collider->Object();
  hit.point = FromBt(callback.m_hitPointWorld);
  hit.normal = glm::normalize(FromBt(callback.m_hitNormalWorld));
  // The fraction runs over the capped reach: 0.2 of a reach of 50 is a distance of 10.
  hit.distance = callback.m_closestHitFraction * reach;
  return true;
}

}  // namespace sky
