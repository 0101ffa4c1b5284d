#pragma once
// The particle frame system: advances every enabled particle system by the frame's game-time
// delta after the frame ticks (a system driven by Simulate is left alone until it plays
// again), and lists the systems the renderer draws.
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/SystemOrder.h"

namespace sky {

class ParticleSystem;

class ParticleSystems : public FrameSystem {
 public:
  SystemOrder Priority() const override { return SystemOrder::Particles; }
  void OnAfterFrameTicks(float delta, float unscaledDelta) override;

  void Add(ParticleSystem& system);
  void Remove(ParticleSystem& system);
  // Enabled systems in the order they were enabled.
  const std::vector<ParticleSystem*>& Systems() const { return systems_; }

 private:
  std::vector<ParticleSystem*> systems_;
};

}  // namespace sky
