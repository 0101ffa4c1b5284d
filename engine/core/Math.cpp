/*
 * Builds, takes apart and blends rotations, and moves numbers and vectors towards targets. Angles
 * are in degrees at the interface and in radians only inside. Euler angles mean roll about z, then
 * pitch about x, then yaw about y, and both conversion directions depend on that order. Blend
 * factors are clamped to 0..1, so blends do not extrapolate.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace sky::Math {

// The axis may have any length except zero, which cannot be normalized.
Quat AngleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis));
}

Quat FromEuler(const Vec3& d) {
  return AngleAxis(d.y, kUp) * AngleAxis(d.x, kRight) * AngleAxis(d.z, kForward);
}

// Pitch comes out in -90..90 since cosPitch is never negative, so angles may differ from those put
// in: (100, 0, 0) returns as pitch 80 with yaw and roll turned by 180.
glm::dvec3 ToEulerPrecise(const Quat& rotation) {
  // Decompose R = Ry * Rx * Rz; the matrix's (row 1, column 2) element is -sin(pitch). An atan2
  // pitch keeps its precision near straight up or down, where asin loses it.
  const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
  const double cosPitch = std::sqrt(m[2][0] * m[2][0] + m[2][2] * m[2][2]);
  const double pitch = std::atan2(-m[2][1], cosPitch);
  double yaw, roll;
  if (cosPitch > 1e-9) {
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold roll into yaw.
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0;
  }
  return glm::degrees(glm::dvec3(pitch, yaw, roll));
}

Vec3 ToEuler(const Quat& rotation) {
  auto wrap = [](double degrees) {
    float deg = static_cast<float>(std::fmod(degrees, 360.0));
    if (deg < 0) deg += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360 as a float; this brings it back to
    // 0.
    if (deg >= 360.0f) deg -= 360.0f;
    return deg;
  };
  const glm::dvec3 degrees = ToEulerPrecise(rotation);
  return {wrap(degrees.x), wrap(degrees.y), wrap(degrees.z)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  if (glm::length(forward) < kEpsilon) return kIdentity;
  const Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  // With `up` parallel to `forward` the cross product vanishes, so another axis stands in: kUp, or
  // kRight when `forward` is itself nearly vertical.
  if (glm::length(r) < kEpsilon) r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kRight, f);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the absolute value; the cap keeps rounding from pushing
  // acos out of its domain.
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRadToDeg;
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
  return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  // Angle reports 0 below roughly 0.16 degrees, so such small gaps snap to the target.
  if (angle <= 0.0f) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
  return a + (b - a) * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  const Vec3 delta = target - current;
  const float distance = glm::length(delta);
  // The second test avoids dividing by a zero distance when maxDelta is negative.
  if (distance <= maxDelta || distance < kEpsilon) return target;
  return current + delta / distance * maxDelta;
}

float Repeat(float t, float length) {
  // floor makes negative input wrap upwards: Repeat(-30, 360) is -30 + 360 = 330.
  return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // Gives the short way round, above -180 up to 180: from 10 to 350 is 340, so -20.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

// A damped spring step; the caller keeps `velocity` between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x): smoothTime 0.5 and deltaTime 0.25 give x = 1 and decay 1 / 2.715, about
  // 0.368.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float maxChange = maxSpeed * smoothTime;
  const float change = std::clamp(current - target, -maxChange, maxChange);
  const float goal = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float result = goal + (change + temp) * decay;
  // Never overshoot the target.
  if ((target - current > 0.0f) == (result > target)) {
    result = target;
    velocity = deltaTime > 0 ? (result - target) / deltaTime : 0.0f;
  }
  return result;
}

// Each axis is damped alone, so maxSpeed limits each component, not the vector's length.
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float deltaTime, float maxSpeed) {
  return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime, maxSpeed),
          SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime, maxSpeed),
          SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime, maxSpeed)};
}

bool Approximately(float a, float b) {
  // The tolerance is relative, with a floor of 0.000008 for values near zero; at 1000 it is 0.001.
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f * 8);
}

bool IsFinite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsFinite(const Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace sky::Math
