#include "framework/Fps.h"

#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/core/Engine.h"
#include "engine/tween/RoutineSystem.h"
#include "engine/ui/Input.h"

SKY_REGISTER_COMPONENT(Fps);
SKY_FIELDS(Fps, field("textColor", &Fps::textColor));

std::string Fps::FormatRate(float i_Count) {
  // nearbyint rounds half to even in the default rounding mode.
  return "FPS :" + std::to_string(static_cast<long long>(std::nearbyint(i_Count)));
}

void Fps::OnFirstTick() {
  sky::StartRoutine(*this, Measure());
}

sky::Routine Fps::Measure() {
  style.textColor = textColor;
  style.fontSize = 38;
  m_Depth = 2;
  const sky::TimeState& time = Object().Owner().Time();
  for (;;) {
    if (time.timeScale == 1.0f) {
      co_await sky::Wait(0.1f);
      count = time.delta > 0 ? 1.0f / time.delta : 0.0f;
      label = FormatRate(count);
      co_await sky::Wait(0.5f);
    } else {
      label = "Pause";
      co_await sky::Wait(0.5f);
    }
  }
}

void Fps::OnOverlay() {
  // At the left edge half way down, clear of the buttons in the corners, the debug panel's rows
  // below them and the controls every screen centres, upright or on its side.
  const float middle = static_cast<float>(sky::Input::Current().ScreenHeight()) / 2;
  sky::Overlay::Label({5, middle - 23, 170, 46}, label, style, m_Depth);
}
