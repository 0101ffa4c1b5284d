#pragma once
// The frame-rate overlay label: "FPS :" and the measured rate, refreshed every 0.6 s of game
// time, or "Pause" while time does not run at normal speed.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Routine.h"
#include "engine/ui/Overlay.h"

class Fps : public sky::Component {
 public:
  sky::Color textColor{1, 1, 1, 1};
  std::string label;
  float count = 0;
  sky::OverlayStyle style;

  void OnFirstTick() override;
  void OnOverlay() override;

  // "FPS :" and the rate rounded to the nearest integer, ties to even.
  static std::string FormatRate(float i_Count);

 private:
  sky::Routine Measure();
  int m_Depth = 0;
};
