#pragma once
// What a renderer needs to draw the UI canvases of a scene: every drawn graphic in draw order
// (later items on top), with its corners in canvas units, the canvas scale to screen pixels and
// its final colour. The same order serves the pointer hit test (topmost = last drawn).
#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Rect.h"

namespace sky {

class Engine;
class Graphic;

struct CanvasDrawItem {
  enum class Kind : std::uint8_t { Image, Label };
  Kind kind = Kind::Image;
  Ref<Graphic> graphic;
  // Canvas units, bottom-left origin: bottom-left, top-left, top-right, bottom-right. Rotated
  // elements have non-axis-aligned corners; `bounds` is their axis-aligned box.
  std::array<Vec2, 4> corners{};
  Rect bounds;
  float canvasScale = 1;  // screen pixels per canvas unit
  int canvasSortOrder = 0;
  Color color;  // colour x tint, alpha x group alpha

  // Images.
  std::string texture;
  FillMethod fillMethod = FillMethod::Whole;
  float fillAmount = 1;
  int fillOrigin = 0;
  bool fillClockwise = true;
  Vec4 sliceBorder{0, 0, 0, 0};  // texture pixels: left, top, right, bottom
  float sliceScale = 1;          // canvas units per texture pixel

  // Labels (font size in canvas units; multiply by canvasScale for pixels).
  std::string text;
  float fontSize = 0;
  TextAlignment alignment = TextAlignment::Center;
  std::string font;
  bool hasOutline = false;  // rich labels
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;

  // Screen-pixel corners (bottom-left origin).
  std::array<Vec2, 4> ScreenCorners() const;
};

// Root canvases by ascending sort order (ties in scene order); each canvas depth-first in
// child order, a node's own graphics before its children's.
std::vector<CanvasDrawItem> BuildCanvasDrawList(const Engine& engine);

}  // namespace sky
