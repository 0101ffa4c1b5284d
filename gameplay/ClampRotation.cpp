/*
 * Pulls each local Euler angle of the object back into its band once per tick, passing minMaxAngle
 * as min and its negative as max.
 */
#include "gameplay/ClampRotation.h"
#include "engine/assets/Fields.h"

#include <cmath>

#include "engine/core/SceneObject.h"

SKY_REGISTER_COMPONENT(ClampRotation);

namespace {
float Wrap(float value) {
  float a = std::fmod(value, 360.0f);
  return a > 180 ? a - 360 : a;
}
}  // namespace

float ClampRotation::ClampAngle(float angle, float min, float max) {
  angle = Wrap(angle);
  min = Wrap(min);
  max = Wrap(max);
  if (min < max) {
    if (angle < min) return min;
    if (angle > max) return max;
    return angle;
  }
  // The reversed band, which OnTick uses with positive limits: for 30 and -30, an angle of 350
  // wraps to -10 and stays, while 45 returns 30.
  if (angle > min) return min;
  if (angle < max) return max;
  return angle;
}

void ClampRotation::OnTick() {
  sky::SceneObject& object = Object();
  const sky::Vec3 e = object.LocalEulerAngles();
  const sky::Vec3 a = minMaxAngle;
  object.SetLocalEulerAngles(
      {ClampAngle(e.x, a.x, -a.x), ClampAngle(e.y, a.y, -a.y), ClampAngle(e.z, a.z, -a.z)});
}

SKY_FIELDS(ClampRotation, field("minMaxAngle", &ClampRotation::minMaxAngle));
