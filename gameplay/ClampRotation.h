#pragma once
// Keeps its object's local Euler angles within a band around 0 on every frame tick.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class ClampRotation : public sky::Component {
 public:
  sky::Vec3 minMaxAngle{30, 30, 10};

  // Works on wrapped angles; with min >= max the band is read from max up to min.
  static float ClampAngle(float angle, float min, float max);

  void OnTick() override;
};
