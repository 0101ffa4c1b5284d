#pragma once
// On the gas button: once the level has started and the player has waited a few seconds at the
// top without touching the gas, the button pulses until the first press.
#include "engine/core/Component.h"

class GasIdleHint : public sky::Component {
 public:
  // Designer-set.
  float m_IdleSeconds = 3;
  float m_Grow = 0.12f;  // the pulse's largest growth, as a share of the button's size
  float m_PulsesPerSecond = 1.2f;

  bool Pulsing() const { return m_Pulsing; }

  void OnTick() override;

 private:
  double m_WaitingSince = -1;
  bool m_Pressed = false;
  bool m_Pulsing = false;
};
