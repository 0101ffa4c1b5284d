#pragma once
// Pulses its object's local scale towards FinalScale, optionally from InitialScale; the one
// animator whose clock (UpdateType) and real-time switch apply.
#include "engine/core/Math.h"
#include "ui/AnimatorBase.h"

class Scaler : public AnimatorBase {
 public:
  sky::Vec3 FinalScale{1, 1, 1};
  bool SetInitialScaleStart = false;
  sky::Vec3 InitialScale{1, 1, 1};
  sky::Vec3 m_InitialScale{1, 1, 1};

  void OnCreate() override;
  void ResetValues() override;
  void StartAnimation() override;
};
