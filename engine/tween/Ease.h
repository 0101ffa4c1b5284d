/*
 * Computes eased progress from a curve id and a linear progress, without state or allocation.
 * EaseValue splits the id by arithmetic into a family and a shape, then calls that family's
 * helper, so the order of the enum is part of the logic. Many in-out shapes squeeze the in curve
 * into the first half and the out curve into the second, meeting at 0.5.
 */
#pragma once
// Ease curves of tweens: the standard set of in, out and in-out curves, mapping the linear
// progress 0..1 of a tween cycle to the value's progress (Back and Elastic overshoot).
#include <cmath>
#include <cstdint>
#include <string_view>

namespace sky {

// After Linear, values must stay in groups of three (in, out, in-out), with the groups in the
// order of EaseValue's switch. A new family also needs its names in kNames and its own case, and
// Count stays last.
enum class Ease : std::uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
  Count
};

// Progress of the value at linear progress `t` in 0..1; 0 at 0 and 1 at 1 for every curve.
inline float EaseValue(Ease ease, float t);

// "Linear", "OutQuad", ... as designers write them.
const char* EaseName(Ease ease);
bool ParseEase(std::string_view name, Ease& out);

// Curve helpers.
namespace detail {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
// Elastic feeds 10 * t to the sine, so one swing lasts 3 / 10 = 0.3 of the cycle.
constexpr float kElastic = 2 * kPi / 3;
// Here the sine gets 20 * t, so a swing lasts 4.5 / 20 = 0.225 of the cycle.
constexpr float kElasticInOut = 2 * kPi / 4.5f;

// Four parabola arcs that meet at height 1. With d = 2.75, n equals d * d, so the first arc
// reaches 1 at t = 1 / d. Each later arc first shifts t to its own lowest point, then adds that
// point's height: the second dips to 0.75 at 1.5 / d and is back at 0.25 + 0.75 = 1 at 2 / d.
inline float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) return (t -= 1.5f / d, n * t * t + 0.75f);
  if (t < 2.5f / d) return (t -= 2.25f / d, n * t * t + 0.9375f);
  return (t -= 2.625f / d, n * t * t + 0.984375f);
}

// t to the power n by repeated multiplication, for n of 1 or more.
inline float InPow(float t, int n) {
  float r = t;
  for (int i = 1; i < n; ++i) r *= t;
  return r;
}
inline float OutPow(float t, int n) {
  return 1 - InPow(1 - t, n);
}
// For n = 2, t = 0.25 gives 0.5 * 0.5 / 2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
inline float InOutPow(float t, int n) {
  return t < 0.5f ? InPow(2 * t, n) / 2 : 1 - InPow(2 - 2 * t, n) / 2;
}

// Each curve family below comes in, out and in-out shapes, in that order in `Ease`.
enum class EaseShape : std::uint8_t { In, Out, InOut };

inline float Sine(EaseShape shape, float t) {
  switch (shape) {
    case EaseShape::In:
      return 1 - std::cos(t * kPi / 2);
    case EaseShape::Out:
      return std::sin(t * kPi / 2);
    case EaseShape::InOut:
      break;
  }
  return (1 - std::cos(kPi * t)) / 2;
}

inline float Power(EaseShape shape, float t, int n) {
  switch (shape) {
    case EaseShape::In:
      return n == 2 ? t * t : InPow(t, n);
    case EaseShape::Out:
      // t * (2 - t) equals 1 - (1 - t) * (1 - t), the same curve as OutPow with n = 2.
      return n == 2 ? t * (2 - t) : OutPow(t, n);
    case EaseShape::InOut:
      break;
  }
  return InOutPow(t, n);
}

inline float Expo(EaseShape shape, float t) {
  switch (shape) {
    case EaseShape::In:
      // The formula alone gives 2^-10, about 0.001, at t = 0, so the ends are pinned to reach
      // exactly 0 and 1.
      return t <= 0 ? 0 : std::exp2(10 * t - 10);
    case EaseShape::Out:
      return t >= 1 ? 1 : 1 - std::exp2(-10 * t);
    case EaseShape::InOut:
      break;
  }
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;
}

inline float Circ(EaseShape shape, float t) {
  switch (shape) {
    case EaseShape::In:
      // fmax keeps the root's argument from going below zero, which would give NaN, when t lies
      // slightly outside 0..1.
      return 1 - std::sqrt(std::fmax(0.0f, 1 - t * t));
    case EaseShape::Out:
      return std::sqrt(std::fmax(0.0f, 1 - (t - 1) * (t - 1)));
    case EaseShape::InOut:
      break;
  }
  return t < 0.5f ? (1 - std::sqrt(std::fmax(0.0f, 1 - 4 * t * t))) / 2
                  : (std::sqrt(std::fmax(0.0f, 1 - (2 - 2 * t) * (2 - 2 * t))) + 1) / 2;
}

inline float Back(EaseShape shape, float t) {
  switch (shape) {
    case EaseShape::In:
      // Negative until t = kBack / (kBack + 1), about 0.63: the value first pulls back below its
      // start.
      return (kBack + 1) * t * t * t - kBack * t * t;
    case EaseShape::Out: {
      const float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case EaseShape::InOut:
      break;
  }
  const float c = kBackInOut;
  if (t < 0.5f) return (2 * t) * (2 * t) * ((c + 1) * 2 * t - c) / 2;
  // u runs from -1 at the middle to 0 at the end; at u = -1 the result is (-1 + 2) / 2 = 0.5,
  // where the first half ends.
  const float u = 2 * t - 2;
  return (u * u * ((c + 1) * u + c) + 2) / 2;
}

inline float Elastic(EaseShape shape, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (shape) {
    case EaseShape::In:
      return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * kElastic);
    case EaseShape::Out:
      // The 0.75 offset is a quarter of the sine's period of 3, so the wave starts at -1 and the
      // curve at 0.
      return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * kElastic) + 1;
    case EaseShape::InOut:
      break;
  }
  return t < 0.5f ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2
                  : std::exp2(10 - 20 * t) * std::sin((20 * t - 11.125f) * kElasticInOut) / 2 + 1;
}

inline float Bounce(EaseShape shape, float t) {
  switch (shape) {
    case EaseShape::In:
      // The out curve turned around in both time and value, so the small bounces come first.
      return 1 - OutBounce(1 - t);
    case EaseShape::Out:
      return OutBounce(t);
    case EaseShape::InOut:
      break;
  }
  return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
}

}  // namespace detail

inline float EaseValue(Ease ease, float t) {
  using namespace detail;
  // Count and larger values fall back to linear, as in EaseName; t is not clamped here.
  if (ease == Ease::Linear || ease >= Ease::Count) return t;
  // OutCubic is 8, so index is 7: 7 / 3 = 2 picks the cubic case and 7 % 3 = 1 the Out shape.
  const int index = static_cast<int>(ease) - static_cast<int>(Ease::InSine);
  const auto shape = static_cast<EaseShape>(index % 3);
  switch (index / 3) {
    case 0:
      return Sine(shape, t);
    case 1:
      return Power(shape, t, 2);
    case 2:
      return Power(shape, t, 3);
    case 3:
      return Power(shape, t, 4);
    case 4:
      return Power(shape, t, 5);
    case 5:
      return Expo(shape, t);
    case 6:
      return Circ(shape, t);
    case 7:
      return Back(shape, t);
    case 8:
      return Elastic(shape, t);
    // Only group 9 gets here, since the check at the top has ruled out larger values.
    default:
      return Bounce(shape, t);
  }
}

}  // namespace sky
