/*
 * Derives the usable rectangle from the canvas size alone; the size is held at zero or more on
 * tiny canvases.
 */
#include "ui/SafeArea.h"

#include <algorithm>

namespace SafeArea {

sky::Rect Of(sky::Vec2 canvasSize) {
  const float longSide = std::max(canvasSize.x, canvasSize.y);
  const float shortSide = std::max(std::min(canvasSize.x, canvasSize.y), 1.0f);
  const float cutOut = longSide / shortSide >= 2 ? kCutOut : 0;
  const bool portrait = canvasSize.y >= canvasSize.x;
  // A 1080 x 2400 canvas gives min (24, 24) and size 1032 x 2282, the cut-out taken at the top;
  // turned to 2400 x 1080 it is taken left and right, giving 2212 x 1032.
  const sky::Vec2 low{kMargin + (portrait ? 0 : cutOut), kMargin};
  const sky::Vec2 high{kMargin + (portrait ? 0 : cutOut), kMargin + (portrait ? cutOut : 0)};
  return {low, glm::max(canvasSize - low - high, sky::Vec2(0))};
}

}  // namespace SafeArea
