#pragma once
// The root of a UI tree, laid out in canvas units and scaled to the screen. The reference
// resolution is 1080 x 1920 (portrait). The scale factor blends the width ratio and the height
// ratio in log space: scale = (w / 1080)^(1 - m) * (h / 1920)^m with m = matchWidthOrHeight
// (0 matches the width, 1 the height, 0.5 the geometric mean); the canvas is then
// screen size / scale units large, so the reference resolution maps onto the screen exactly.
// Canvas units and screen pixels share the bottom-left origin.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sky {

class Canvas : public Component {
 public:
  static constexpr float kReferenceWidth = 1080;
  static constexpr float kReferenceHeight = 1920;

  float matchWidthOrHeight = 0.5f;
  // Root canvases draw in ascending sort order (ties in scene order); later ones are on top.
  int sortOrder = 0;

  void OnCreate() override;

  // False for a canvas nested inside another one (it is laid out as an element of that one).
  bool IsRoot() const;
  // The canvas this one is drawn with: itself when it is a root.
  const Canvas& RootCanvas() const;
  // Screen pixels per canvas unit.
  float ScaleFactor() const;
  // The canvas size in canvas units.
  Vec2 Size() const;
  Vec2 ScreenToCanvas(Vec2 screen) const { return screen / ScaleFactor(); }
  Vec2 CanvasToScreen(Vec2 canvas) const { return canvas * ScaleFactor(); }
  // Drawn and hit-tested: active, enabled, and every canvas above it too.
  bool IsShown() const;
};

}  // namespace sky
