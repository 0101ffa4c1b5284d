#pragma once
// A screen element's authored look (alpha, anchored position, scale), captured once so that
// every show ends where the designer placed it.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace sky {
class SceneObject;
}

class DefaultData {
 public:
  explicit DefaultData(sky::SceneObject& i_Element);

  sky::Ref<sky::CanvasGroup> AlphaGroup;
  sky::Ref<sky::Image> Image;
  sky::Ref<sky::Label> Label;
  sky::Ref<sky::RectTransform> Rect;
  // The group's alpha wins over the label's, the label's over the image's.
  float Alpha = 1;
  sky::Vec2 Position{0, 0};
  sky::Vec3 Scale{1, 1, 1};

  void SetDefaultData();
};
