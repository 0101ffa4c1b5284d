// Scene-file fields of the particle system.
#include "engine/assets/Fields.h"
#include "engine/particles/ParticleSystem.h"

namespace sky {

// The strings are the spelling used in scene files, separate from the enumerator; a new shape
// needs its own pair here.
SKY_ENUM_NAMES(ParticleShape, {"Point", ParticleShape::Point}, {"Sphere", ParticleShape::Sphere},
               {"Cone", ParticleShape::Cone}, {"Box", ParticleShape::Box});
SKY_ENUM_NAMES(ParticleSpace, {"Local", ParticleSpace::Local}, {"World", ParticleSpace::World});

SKY_FIELDS(MinMaxFloat, field("min", &MinMaxFloat::min), field("max", &MinMaxFloat::max));
SKY_FIELDS(MinMaxColor, field("min", &MinMaxColor::min), field("max", &MinMaxColor::max));
SKY_FIELDS(ParticleBurst, field("time", &ParticleBurst::time),
           field("count", &ParticleBurst::count));
// WriteParticleQuads blends these by age as multipliers on the particle's own size and colour: a
// start size of 2 with sizeStart 1 and sizeEnd 0 is drawn at 1 halfway through its life.
SKY_FIELDS(ParticleLook, field("colorStart", &ParticleLook::colorStart),
           field("colorEnd", &ParticleLook::colorEnd), field("sizeStart", &ParticleLook::sizeStart),
           field("sizeEnd", &ParticleLook::sizeEnd));

// Each key is tied to its member by pointer to member, so renaming a member breaks the build here,
// while the key can stay and keep existing scene files readable. A member added to ParticleSystem
// is not listed by itself; it needs an entry here.
SKY_FIELDS(ParticleSystem, field("duration", &ParticleSystem::duration),
           field("looping", &ParticleSystem::looping),
           field("playOnAwake", &ParticleSystem::playOnAwake),
           field("maxParticles", &ParticleSystem::maxParticles),
           field("simulationSpace", &ParticleSystem::simulationSpace),
           field("startLifetime", &ParticleSystem::startLifetime),
           field("startSpeed", &ParticleSystem::startSpeed),
           field("startSize", &ParticleSystem::startSize),
           field("startRotation", &ParticleSystem::startRotation),
           field("startColor", &ParticleSystem::startColor),
           field("gravityModifier", &ParticleSystem::gravityModifier),
           field("drag", &ParticleSystem::drag),
           field("rateOverTime", &ParticleSystem::rateOverTime),
           field("bursts", &ParticleSystem::bursts), field("shape", &ParticleSystem::shape),
           field("shapeRadius", &ParticleSystem::shapeRadius),
           field("shapeAngle", &ParticleSystem::shapeAngle),
           field("shapeBoxSize", &ParticleSystem::shapeBoxSize),
           field("overLifetime", &ParticleSystem::overLifetime));

}  // namespace sky
