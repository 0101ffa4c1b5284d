/*
 * Drives one particle system from the car's state in each physics tick. Time off the ground adds
 * up in m_AirTime and decides on touchdown whether a burst is due; on the ground the stream rate
 * is set afresh each tick, so it stops as soon as braking does.
 */
#include "gameplay/WheelDust.h"

#include "engine/assets/Fields.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

SKY_REGISTER_COMPONENT(WheelDust);
SKY_FIELDS(WheelDust, field("dust", &WheelDust::dust), field("car", &WheelDust::car),
           field("landingBurst", &WheelDust::landingBurst),
           field("minAirTime", &WheelDust::minAirTime), field("brakeRate", &WheelDust::brakeRate),
           field("minBrakeSpeed", &WheelDust::minBrakeSpeed), designStep(&WheelDust::SetRefs));

void WheelDust::SetRefs() {
  dust = Object().GetComponent<sky::ParticleSystem>();
  car = Object().GetComponentInParent<sky::CarController>();
}

void WheelDust::OnPhysicsTick() {
  sky::ParticleSystem* ps = dust.Get();
  const sky::CarController* controller = car.Get();
  if (!ps || !controller) return;
  if (!controller->IsGrounded()) {
    m_AirTime += Object().Owner().Time().fixedDelta;
    ps->rateOverTime = 0;
    return;
  }
  // Must be tested before the reset below. By default a 0.25 s hop raises no burst.
  if (m_AirTime >= minAirTime) ps->Emit(landingBurst);
  m_AirTime = 0;
  const sky::CarInput& in = controller->input;
  const bool braking = in.throttle < -0.1f || in.handbrake > 0.1f;
  ps->rateOverTime = braking && controller->figures.speedKmh >= minBrakeSpeed ? brakeRate : 0.0f;
}
