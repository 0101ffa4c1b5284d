#pragma once
// Turns its object about its own axes at a steady Euler rate on every frame tick.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class SimpleRotatorV2 : public sky::Component {
 public:
  float Speed = 0;
  sky::Vec3 RotationVector{0, 0, 0};

  void OnTick() override;
};
