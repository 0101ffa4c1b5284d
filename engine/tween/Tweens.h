#pragma once
// The tweening facility as game code uses it: tweens of values and of scene objects' placement,
// delayed calls and the kills, all on the current engine's TweenSystem.
//
//   Tweens::To([&] { return alpha; }, [&](float a) { alpha = a; }, 1.0f, 0.25f)
//       .SetEase(Ease::OutQuad).SetRealTime().OnComplete([] { ... });
//   Tweens::LocalMove(knob, target, 0.25f).SetEase(Ease::OutCirc).SetId(this);
//   Tweens::DelayedCall(1.0f, [] { ... }, /*realTime=*/true);
//   Tweens::KillAllExcept(std::vector<int>{-100, -90, 1});
#include <functional>
#include <span>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace sky {

class SceneObject;

namespace Tweens {

TweenSystem& System();

// From the getter's value at the tween's start to `end`. The getter and setter must stay
// valid while the tween runs; give the tween a target (SetTarget) when they use an object.
template <class T, class Get, class Set>
Tween To(Get get, Set set, const T& end, float duration) {
  return System().Create<T>(std::move(get), std::move(set), end, duration);
}

// From `from` to `to`; no getter needed.
template <class T, class Set>
Tween FromTo(Set set, const T& from, const T& to, float duration) {
  auto none = [from] { return from; };
  return System().Create<T>(std::move(none), std::move(set), to, duration, from);
}

// Runs `callback` after `seconds` of game time (or real time).
Tween DelayedCall(float seconds, std::function<void()> callback, bool realTime = false);

// Placement of a scene object; the object is the tween's target.
Tween Move(SceneObject& object, const Vec3& position, float duration);
Tween LocalMove(SceneObject& object, const Vec3& localPosition, float duration);
Tween Rotate(SceneObject& object, const Quat& rotation, float duration);
Tween LocalRotate(SceneObject& object, const Quat& localRotation, float duration);
// Turns by Euler degrees about the object's own axes from its rotation at the start; several
// whole turns are fine. `local` turns the local rotation, else the world one.
Tween RotateBy(SceneObject& object, const Vec3& degrees, float duration, bool local = true);
Tween Scale(SceneObject& object, const Vec3& localScale, float duration);
Tween Scale(SceneObject& object, float uniformScale, float duration);

void KillAll(bool complete = false);
int KillAllExcept(std::span<const int> ids);
int KillById(int id, bool complete = false);
int KillById(const void* objectId, bool complete = false);
int KillByTarget(const RefTarget& target, bool complete = false);
int Count();
int CountById(int id);
int CountById(const void* objectId);
int CountByTarget(const RefTarget& target);
void AdvanceManual(float seconds);

}  // namespace Tweens
}  // namespace sky
