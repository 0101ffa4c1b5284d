#pragma once
// Dust thrown up by a car's wheels: a burst when the car comes down after a flight and a
// steady stream while it brakes on the ground. Sits on the dust's particle object, a child of
// the car.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/vehicle/CarController.h"

class WheelDust : public sky::Component {
 public:
  sky::Ref<sky::ParticleSystem> dust;
  sky::Ref<sky::CarController> car;
  int landingBurst = 40;    // particles on touching down
  float minAirTime = 0.4f;  // seconds off the ground that count as a flight
  float brakeRate = 60;     // particles per second while braking
  float minBrakeSpeed = 8;  // km/h below which braking raises no dust

  // Design time: the particle system on this object and the car above it.
  void SetRefs();
  void OnPhysicsTick() override;

 private:
  float m_AirTime = 0;
};
