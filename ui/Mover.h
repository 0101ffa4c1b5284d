#pragma once
// Moves its object to FinalPosition and, looping, back or again: local to the parent when
// IsLocal, else in world space. Starts from the position captured on creation.
#include "engine/core/Math.h"
#include "ui/AnimatorBase.h"

class Mover : public AnimatorBase {
 public:
  bool IsLocal = false;
  sky::Vec3 FinalPosition{0, 0, 0};
  sky::Vec3 m_InitialPosition{0, 0, 0};

  void OnCreate() override;
  void ResetValues() override;
  void StartAnimation() override;
};
