#pragma once
// Cycles a text label's colour between Initial and Final. Its tween animates the label, not
// the object's placement, so the shared placement stop leaves it running.
#include "engine/core/Math.h"
#include "engine/ui/Label.h"
#include "ui/AnimatorBase.h"

class TextBlinker : public AnimatorBase {
 public:
  sky::Ref<sky::Label> Text;
  sky::Color Initial{1, 1, 1, 1};
  sky::Color Final{1, 1, 1, 0};

  void OnCreate() override;
  void ResetValues() override;
  void StartAnimation() override;
};
