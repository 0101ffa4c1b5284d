#pragma once
// Fades a UI subtree: every graphic below draws with its alpha multiplied by this group's alpha
// (groups multiply down the hierarchy).
#include "engine/core/Component.h"

namespace sky {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  // When false, nothing below is hit by pointer events.
  bool blocksRaycasts = true;
};

}  // namespace sky
