#pragma once
// Slides a user-interface element's 3D anchored position to FinalPosition and back or again.
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "ui/AnimatorBase.h"

class AnchorMover : public AnimatorBase {
 public:
  sky::Vec3 FinalPosition{0, 0, 0};
  sky::Vec3 m_InitialPosition{0, 0, 0};

  void OnCreate() override;
  void ResetValues() override;
  void StartAnimation() override;

 private:
  // Finds the rectangle and captures its position, once.
  void Init();

  sky::Ref<sky::RectTransform> m_Rect;
  bool m_WasInit = false;
};
