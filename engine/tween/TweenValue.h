#pragma once
// How a tween moves a value of each supported type, and the typed body that reads the start
// value and writes each step through the caller's getter and setter.
#include <optional>
#include <type_traits>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace sky {

template <class T>
concept TweenValueType = std::is_same_v<T, float> || std::is_same_v<T, double> ||
    std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4> ||
    std::is_same_v<T, Quat> || std::is_same_v<T, Color>;

// Interpolate may get t outside 0..1 (overshooting eases). Offset is what a relative end adds;
// Advance moves a value on by `cycles` times the change from start to end (incremental loops).
template <class T>
struct TweenTraits {
  static T Interpolate(const T& a, const T& b, float t) { return a + (b - a) * t; }
  static T Offset(const T& start, const T& offset) { return start + offset; }
  static T Advance(const T& v, const T& start, const T& end, int cycles) {
    return v + (end - start) * static_cast<float>(cycles);
  }
};

template <>
struct TweenTraits<Color> {
  static Color Interpolate(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
  }
  static Color Offset(const Color& s, const Color& o) {
    return {s.r + o.r, s.g + o.g, s.b + o.b, s.a + o.a};
  }
  static Color Advance(const Color& v, const Color& s, const Color& e, int cycles) {
    const float k = static_cast<float>(cycles);
    return {v.r + (e.r - s.r) * k, v.g + (e.g - s.g) * k, v.b + (e.b - s.b) * k,
            v.a + (e.a - s.a) * k};
  }
};

// Rotations take the shorter way; a relative end is a rotation applied after the start one.
template <>
struct TweenTraits<Quat> {
  static Quat Interpolate(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, t); }
  static Quat Offset(const Quat& start, const Quat& offset) { return start * offset; }
  static Quat Advance(const Quat& v, const Quat& start, const Quat& end, int cycles) {
    Quat step = glm::inverse(start) * end;
    if (step.w < 0) step = -step;
    const float angle = glm::angle(step);
    if (angle < 1e-6f) return v;
    return v * glm::angleAxis(angle * static_cast<float>(cycles), glm::axis(step));
  }
};

namespace detail {

// The value side of one tween; a delayed call has none.
class TweenBody {
 public:
  virtual ~TweenBody() = default;
  // The tween starts: read the start value unless one was given; resolve a relative end.
  virtual void Begin(bool relative) = 0;
  // Writes the value at linear progress `t` of the cycle.
  virtual void Apply(Ease ease, float t) = 0;
  // Incremental loops: the cycle's ends are the first cycle's moved on `cycle` times.
  virtual void SetCycle(int cycle) = 0;
};

template <class T, class Get, class Set>
class ValueBody final : public TweenBody {
 public:
  ValueBody(Get get, Set set, const T& end, std::optional<T> start)
      : set_(std::move(set)),
        get_(std::move(get)),
        start_(start.value_or(end)),
        endGiven_(end),
        hasStart_(start.has_value()) {
    from_ = start_;
    to_ = end;
    end_ = end;
  }

  void Begin(bool relative) override {
    if (!hasStart_) start_ = get_();
    end_ = relative ? TweenTraits<T>::Offset(start_, endGiven_) : endGiven_;
    from_ = start_;
    to_ = end_;
  }
  void Apply(Ease ease, float t) override {
    set_(TweenTraits<T>::Interpolate(from_, to_, EaseValue(ease, t)));
  }
  void SetCycle(int cycle) override {
    from_ = TweenTraits<T>::Advance(start_, start_, end_, cycle);
    to_ = TweenTraits<T>::Advance(end_, start_, end_, cycle);
  }

 private:
  // What each step reads first.
  T from_{}, to_{};
  Set set_;
  Get get_;
  T start_, end_{}, endGiven_;
  bool hasStart_;
};

}  // namespace detail
}  // namespace sky
