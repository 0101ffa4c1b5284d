#include "engine/particles/ParticleSystems.h"

#include <algorithm>

#include "engine/particles/ParticleSystem.h"

namespace sky {

void ParticleSystems::OnAfterFrameTicks(float delta, float) {
  // Index loop: an advance never adds systems, but a copy keeps the walk safe regardless.
  const std::vector<ParticleSystem*> systems = systems_;
  for (ParticleSystem* system : systems)
    if (system->IsAdvancedByFrame()) system->Advance(delta);
}

void ParticleSystems::Add(ParticleSystem& system) {
  if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end())
    systems_.push_back(&system);
}

void ParticleSystems::Remove(ParticleSystem& system) {
  std::erase(systems_, &system);
}

}  // namespace sky
