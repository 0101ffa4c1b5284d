#pragma once
// Drives a particle system from the physics tick: each tick advances it by the fixed step, so
// the effect keeps time with physics whatever the frame rate.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"

class FixedTimeParticleSystem : public sky::Component {
 public:
  sky::Ref<sky::ParticleSystem> ps;
  bool playing = false;

  // Restarts the effect from time zero.
  void Play();
  // Stops advancing it; the particles stay.
  void Stop();
  void OnPhysicsTick() override;
};
