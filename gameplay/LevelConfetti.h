#pragma once
// A burst of confetti above the player's car when a level is completed.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"

class LevelConfetti : public sky::Component {
 public:
  sky::Ref<sky::ParticleSystem> confetti;
  sky::Vec3 offset{0, 6, 0};  // from the player's car
  int burst = 160;

  // Design time: the particle system on this object.
  void SetRefs();
  void OnEnable() override;
  void OnDisable() override;
  void Celebrate();
};
