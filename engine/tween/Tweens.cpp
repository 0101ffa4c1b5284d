/*
 * Hands each tween, kill and count call on to the current engine's TweenSystem, which is looked up
 * anew every time. The placement tweens wrap a raw object pointer in a getter and a setter and
 * then make the object the tween's target, which ties their life to it. None of them passes a
 * start value, so it is read when the tween starts and not when it is made: a delayed Move sets
 * out from wherever the object is by then.
 */
#include "engine/tween/Tweens.h"

#include <memory>

#include "engine/core/Engine.h"

namespace sky::Tweens {

TweenSystem& System() {
  return Engine::Current().System<TweenSystem>();
}

Tween DelayedCall(float seconds, std::function<void()> callback, bool realTime) {
  return System().CreateDelayedCall(seconds, std::move(callback), realTime);
}

// The object pointers below are safe to keep raw: the system checks the target is alive
// before every call of a getter or setter.
Tween Move(SceneObject& object, const Vec3& position, float duration) {
  SceneObject* o = &object;
  return To([o] { return o->Position(); }, [o](const Vec3& v) { o->SetPosition(v); }, position,
            duration)
      .SetTarget(object);
}

Tween LocalMove(SceneObject& object, const Vec3& localPosition, float duration) {
  SceneObject* o = &object;
  return To([o] { return o->LocalPosition(); }, [o](const Vec3& v) { o->SetLocalPosition(v); },
            localPosition, duration)
      .SetTarget(object);
}

Tween Rotate(SceneObject& object, const Quat& rotation, float duration) {
  SceneObject* o = &object;
  return To([o] { return o->Rotation(); }, [o](const Quat& q) { o->SetRotation(q); }, rotation,
            duration)
      .SetTarget(object);
}

Tween LocalRotate(SceneObject& object, const Quat& localRotation, float duration) {
  SceneObject* o = &object;
  return To([o] { return o->LocalRotation(); }, [o](const Quat& q) { o->SetLocalRotation(q); },
            localRotation, duration)
      .SetTarget(object);
}

// The turn is tweened as Euler degrees and not as a Quat, since slerp takes the shorter way and
// loses whole turns. With 720 degrees about one axis the setter passes through 180, 360 and 540,
// so the object turns twice; as a Quat the end would equal the start.
Tween RotateBy(SceneObject& object, const Vec3& degrees, float duration, bool local) {
  // The tweened value is the turn so far; the rotation it starts from is read at the start.
  auto base = std::make_shared<Quat>(Math::kIdentity);
  SceneObject* o = &object;
  // Getter and setter share one Quat through the pointer: what the getter stores at the start is
  // what the setter builds on. Captured by value, the setter would keep the identity.
  auto get = [o, base, local] {
    *base = local ? o->LocalRotation() : o->Rotation();
    // The turn so far is zero at the start, which also makes a relative end the same as an
    // absolute one.
    return Vec3(0);
  };
  auto set = [o, base, local](const Vec3& turned) {
    // Each step is built from the stored base and not from the current rotation, so rounding does
    // not add up over the steps. Multiplying on the right turns about the object's own axes.
    const Quat q = *base * Math::FromEuler(turned);
    if (local)
      o->SetLocalRotation(q);
    else
      o->SetRotation(q);
  };
  return To(std::move(get), std::move(set), degrees, duration).SetTarget(object);
}

Tween Scale(SceneObject& object, const Vec3& localScale, float duration) {
  SceneObject* o = &object;
  return To([o] { return o->LocalScale(); }, [o](const Vec3& v) { o->SetLocalScale(v); },
            localScale, duration)
      .SetTarget(object);
}

Tween Scale(SceneObject& object, float uniformScale, float duration) {
  return Scale(object, Vec3(uniformScale), duration);
}

void KillAll(bool complete) {
  System().KillAll(complete);
}
int KillAllExcept(std::span<const int> ids) {
  return System().KillAllExcept(ids);
}
int KillById(int id, bool complete) {
  return System().KillById(id, complete);
}
int KillById(const void* objectId, bool complete) {
  return System().KillById(objectId, complete);
}
int KillByTarget(const RefTarget& target, bool complete) {
  return System().KillByTarget(target, complete);
}
int Count() {
  return System().Count();
}
int CountById(int id) {
  return System().CountById(id);
}
int CountById(const void* objectId) {
  return System().CountById(objectId);
}
int CountByTarget(const RefTarget& target) {
  return System().CountByTarget(target);
}
void AdvanceManual(float seconds) {
  System().AdvanceManual(seconds);
}

}  // namespace sky::Tweens
