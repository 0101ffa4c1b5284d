#pragma once
// Shows its canvas only while the screen has the tall phone proportions it is drawn for
// (height / width 2436 / 1125, compared at two decimals).
#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"

class IphoneXDiagram : public sky::Component {
 public:
  sky::Ref<sky::Canvas> Canvas;
  float IphoneXAspectRatio = 2.165333f;

  void OnCreate() override;
  void OnTick() override;

  // Rounded to two decimals, halves to even.
  static float RoundRatio(float ratio);
  static bool Matches(int width, int height, float aspectRatio);
};
