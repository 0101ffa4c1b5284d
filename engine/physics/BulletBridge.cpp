/*
 * Casts one ray through a Bullet world and reports hits to the caller's callback. RayTest lets the
 * broadphase pick candidates along the ray, and Visitor filters them through the callback. Boxes
 * then go to the slab test, other shapes to Bullet's own single-object cast. Both paths share the
 * callback's closest fraction.
 */
#include "engine/physics/BulletBridge.h"

#include <cmath>

namespace sky::bullet {
namespace {

// Slab test in the box's own space; a ray that starts inside does not hit.
void RayBox(const btCollisionObject& object, const btBoxShape& box, const btVector3& from,
            const btVector3& to, btCollisionWorld::RayResultCallback& result) {
  const btTransform& t = object.getWorldTransform();
  const btTransform inverse = t.inverse();
  const btVector3 a = inverse * from;
  const btVector3 b = inverse * to;
  const btVector3 half = box.getHalfExtentsWithMargin();
  btScalar enter = 0, leave = 1;
  // Stays -1 when the start lies within all three slabs, since no entry then exceeds 0.
  int axis = -1;
  btScalar side = 0;
  for (int i = 0; i < 3; ++i) {
    const btScalar d = b[i] - a[i];
    // Parallel to this pair of faces: the ray misses if it runs outside them; otherwise this axis
    // sets no limit.
    if (std::abs(d) < SIMD_EPSILON) {
      if (a[i] < -half[i] || a[i] > half[i]) return;
      continue;
    }
    btScalar t1 = (-half[i] - a[i]) / d;
    btScalar t2 = (half[i] - a[i]) / d;
    // With half size 1, going from -3 to 1 gives t1 = 2/4 = 0.5 and t2 = 1; the ray enters the
    // negative face, so the normal is -1.
    btScalar normal = -1;
    if (t1 > t2) std::swap(t1, t2), normal = 1;
    if (t1 > enter) enter = t1, axis = i, side = normal;
    if (t2 < leave) leave = t2;
    if (enter > leave) return;
  }
  if (axis < 0 || enter >= result.m_closestHitFraction) return;
  btVector3 local(0, 0, 0);
  local[axis] = side;
  // The normal is already rotated into world space, hence the true passed with the result.
  btCollisionWorld::LocalRayResult hit(&object, nullptr, t.getBasis() * local, enter);
  result.addSingleResult(hit, true);
}

struct Visitor : btBroadphaseRayCallback {
  Visitor(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
      : from(from), to(to), result(result) {
    btVector3 direction = to - from;
    const btScalar length = direction.length();
    direction = length > 0 ? direction / length : btVector3(0, -1, 0);
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = direction[i] == 0 ? BT_LARGE_FLOAT : 1 / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    // The direction is unit length, so the limit is the ray's length in world units.
    m_lambda_max = length;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (result.m_closestHitFraction == 0) return false;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result.needsCollision(object->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      RayBox(*object, *static_cast<const btBoxShape*>(shape), from, to, result);
    } else {
      btTransform a, b;
      a.setIdentity(), b.setIdentity();
      a.setOrigin(from), b.setOrigin(to);
      btCollisionWorld::rayTestSingle(a, b, object, shape, object->getWorldTransform(), result);
    }
    return true;
  }

  btVector3 from, to;
  btCollisionWorld::RayResultCallback& result;
};

}  // namespace

void RayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result) {
  Visitor visitor(from, to, result);
  world.getBroadphase()->rayTest(from, to, visitor);
}

}  // namespace sky::bullet
