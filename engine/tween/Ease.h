#pragma once
// Ease curves of tweens: the standard set of in, out and in-out curves, mapping the linear
// progress 0..1 of a tween cycle to the value's progress (Back and Elastic overshoot).
#include <cstdint>
#include <string_view>

namespace sky {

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
float EaseValue(Ease ease, float t);

// "Linear", "OutQuad", ... as designers write them.
const char* EaseName(Ease ease);
bool ParseEase(std::string_view name, Ease& out);

}  // namespace sky
