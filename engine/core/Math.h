#pragma once
// Math types and helpers of the host. Coordinates are left-handed (+X right, +Y up, +Z forward),
// angles in degrees. Euler angles apply roll about Z, then pitch about X, then yaw about Y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sky {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

namespace Math {
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-6f;

inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kRight{1, 0, 0};
inline const Quat kIdentity{1, 0, 0, 0};

// Rotation from Euler degrees (x = pitch, y = yaw, z = roll).
Quat FromEuler(const Vec3& degrees);
// Euler degrees of a rotation, each in [0, 360).
Vec3 ToEuler(const Quat& rotation);
// The same decomposition in double and unwrapped (pitch in [-90, 90], yaw and roll in
// [-180, 180]), for callers that round the angles themselves.
glm::dvec3 ToEulerPrecise(const Quat& rotation);
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation that turns +Z to `forward` with +Y as close to `up` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

float Clamp01(float v);
float Lerp(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
// Wraps to (-180, 180].
float DeltaAngle(float current, float target);
float Repeat(float t, float length);
// Critically damped spring towards target; `velocity` carries state between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float deltaTime, float maxSpeed = 1e30f);
bool Approximately(float a, float b);
// Every component a number: a value the simulation or a caller broke is refused before use.
bool IsFinite(const Vec3& v);
bool IsFinite(const Quat& q);
}  // namespace Math

}  // namespace sky
