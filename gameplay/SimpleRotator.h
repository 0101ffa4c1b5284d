#pragma once
// Turns its object about its own axes at a steady Euler rate, in the moment the designer picks.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

enum class eUpdateType : std::int32_t { EveryFrame = 0, EveryPhysicsTick = 1, AfterFrame = 2 };

class SimpleRotator : public sky::Component {
 public:
  eUpdateType UpdateType = eUpdateType::EveryFrame;
  float Speed = 0;
  sky::Vec3 RotationVector{0, 0, 0};

  void Rotate();

  void OnTick() override;
  void OnPhysicsTick() override;
  void OnAfterTick() override;
};
