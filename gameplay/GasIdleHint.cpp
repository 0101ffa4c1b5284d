/*
 * Times how long the car sits in Ramp with the gas untouched, then scales the button in a wave.
 * One press sets m_Pressed for good, which ends the waiting.
 */
#include "gameplay/GasIdleHint.h"

#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "gameplay/PlayerController.h"

SKY_REGISTER_COMPONENT(GasIdleHint);
SKY_FIELDS(GasIdleHint, field("m_IdleSeconds", &GasIdleHint::m_IdleSeconds),
           field("m_Grow", &GasIdleHint::m_Grow),
           field("m_PulsesPerSecond", &GasIdleHint::m_PulsesPerSecond));

void GasIdleHint::OnTick() {
  const PlayerController* car = PlayerController::Instance();
  const double now = sky::Time::Now();
  if (car && car->m_GasButtonvalue != 0) m_Pressed = true;
  const bool waiting = car && !m_Pressed && car->State == CarState::Ramp;
  if (!waiting) {
    m_WaitingSince = -1;
  } else if (m_WaitingSince < 0) {
    m_WaitingSince = now;
  }
  const bool pulsing = waiting && now - m_WaitingSince >= m_IdleSeconds;
  // The first tick after pulsing ends still passes, so the scale returns to 1.
  if (!pulsing && !m_Pulsing) return;
  m_Pulsing = pulsing;
  constexpr double kTwoPi = 6.283185307179586;
  const double phase = (now - m_WaitingSince - m_IdleSeconds) * m_PulsesPerSecond * kTwoPi;
  // The wave starts at zero growth: with the defaults, scale 1 at 3 s, 1.12 about 0.42 s later.
  const float grow = pulsing ? m_Grow * static_cast<float>(0.5 - 0.5 * std::cos(phase)) : 0.0f;
  Object().SetLocalScale(sky::Vec3(1 + grow, 1 + grow, 1));
}
