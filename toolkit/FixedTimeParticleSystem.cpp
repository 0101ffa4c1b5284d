/*
 * Steps the particle system by hand: Play rewinds it with a simulation of zero seconds, each
 * physics tick then adds one step while playing is set, and Stop merely clears that flag.
 */
#include "toolkit/FixedTimeParticleSystem.h"

#include "engine/assets/Fields.h"
#include "engine/core/Engine.h"

SKY_REGISTER_COMPONENT(FixedTimeParticleSystem);
SKY_FIELDS(FixedTimeParticleSystem, field("ps", &FixedTimeParticleSystem::ps),
           field("playing", &FixedTimeParticleSystem::playing),
           method("Play", &FixedTimeParticleSystem::Play),
           method("Stop", &FixedTimeParticleSystem::Stop));

void FixedTimeParticleSystem::Play() {
  if (ps) ps->Simulate(0, true, true);
  playing = true;
}

void FixedTimeParticleSystem::Stop() {
  playing = false;
}

void FixedTimeParticleSystem::OnPhysicsTick() {
  if (playing && ps) ps->Simulate(Object().Owner().Time().fixedDelta, true, false);
}
