#pragma once
// One designer-described show or hide animation of a screen element.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Ease.h"

class AnimationData {
 public:
  enum class eType : std::int32_t {
    Fade = 0,
    MoveAnchor = 1,
    Scale = 2,
    EnableGO = 3,
    DisableGO = 4
  };

  eType Type = eType::Fade;
  float Time = 0.3f;
  float Delay = 0;
  sky::Ease Ease = sky::Ease::OutQuad;
  // Where a show slide starts and a hide slide ends.
  sky::Vec2 Position{0, 0};
  // Switched by EnableGO and DisableGO.
  sky::Ref<sky::SceneObject> TargetObject;

  bool IsEnableDisableGO() const { return Type == eType::EnableGO || Type == eType::DisableGO; }
};
