#pragma once
// Turns its object by FinalLocalRotation (degrees about its own axes) per cycle, from wherever
// it stands when started; a reset puts back the rotation captured on creation.
#include "engine/core/Math.h"
#include "ui/AnimatorBase.h"

class Rotator : public AnimatorBase {
 public:
  bool IsLocal = true;
  sky::Vec3 FinalLocalRotation{0, 0, 0};
  sky::Quat m_InitialRotation = sky::Math::kIdentity;

  void OnCreate() override;
  void ResetValues() override;
  void StartAnimation() override;
};
