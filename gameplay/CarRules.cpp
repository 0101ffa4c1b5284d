/*
 * Pure functions for angles, state detection, flight input and glide force; they keep no state, so
 * the caller must carry results such as isGroundTouch into the next call.
 */
#include "gameplay/CarRules.h"

#include <algorithm>
#include <cmath>

namespace CarRules {

// The result stays in 0 to 360 form: with limits -30 and 30, -50 becomes 310 and then 330, while
// 45 becomes 30.
float ClampAngle(float angle, float from, float to) {
  if (angle < 0) angle += 360;
  if (angle > 180) return std::max(angle, from + 360);
  return std::min(angle, to);
}

// 270 gives -90, but -270 stays -270 because only the upper side is folded.
float WrapAngle(float angle) {
  float a = std::fmod(angle, 360.0f);
  if (a > 180) a -= 360;
  return a;
}

Detection DetectState(CarState current, bool isGroundTouch, const RayReading& ray, float speed) {
  if (ray.hit && ray.tag == "Ramp") {
    return {speed > 0.5f ? CarState::Ramp : current, isGroundTouch};
  }
  if (ray.hit && (ray.tag == "Ground" || ray.tag == "ScoreObj")) {
    if (ray.distance < 1) return {CarState::Ground, true};
    return {current, isGroundTouch};
  }
  // A hit with any other tag ends up here as well, just like a miss.
  return {isGroundTouch ? current : CarState::Fly, isGroundTouch};
}

FlightInputs LimitFlightInputs(float pitch, float yaw, float roll, float h, float v, float clampX,
                               float clampY, float clampZ) {
  FlightInputs in{v, h, h, false};
  if (pitch < -clampY && v < 0) {
    in.pitch = 0;
    in.stopSpin = true;
  } else if (yaw < -clampX && h < 0) {
    in.yaw = 0;
    in.stopSpin = true;
  } else if (pitch > clampY && v > 0) {
    in.pitch = 0;
    in.stopSpin = true;
  } else if (yaw > clampX && h > 0) {
    in.yaw = 0;
    // Roll keeps its input here, since yaw and roll are separate copies of h.
    in.stopSpin = true;
  } else if (roll > clampZ && h > 0) {
    in.roll = 0;
  } else if (roll < -clampZ && h < 0) {
    in.roll = 0;
  }
  return in;
}

sky::Vec3 GlideForce(const sky::Vec3& forward, const sky::Vec3& up, float fallSpeed, float flyForce,
                     float v) {
  sky::Vec3 force = fallSpeed * (forward - up) + forward;
  // With forward (0, 0, 1), up (0, 1, 0), fallSpeed 2 and flyForce 3, the force (0, -2, 3) is
  // scaled by 6 to (0, -12, 18).
  if (static_cast<double>(v) > -0.8) force *= fallSpeed * flyForce;
  return force;
}

int NextCameraIndex(int current, int count) {
  int next = current + 1;
  return next >= count ? 0 : next;
}

}  // namespace CarRules
