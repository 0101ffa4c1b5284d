#pragma once
// Host-internal: conversions between our math types and Bullet's. Only engine sources include
// this; game code sees the physics through the component headers.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

namespace sky::bullet {

inline btVector3 ToBt(const Vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline Vec3 FromBt(const btVector3& v) {
  return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quat& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat FromBt(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vec3& position, const Quat& rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}

// Ray flags for every query: the GJK cast stays exact on large boxes, where the default cast
// misses or lands centimetres off.
inline constexpr unsigned kRayFlags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

// Ray test over the world's broadphase, like btCollisionWorld::rayTest, but with an exact slab
// test for boxes: Bullet's convex casts lose the ground under a wheel on boxes hundreds of
// units wide.
void RayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result);

}  // namespace sky::bullet
