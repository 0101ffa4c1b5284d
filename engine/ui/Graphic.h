#pragma once
// Base of the drawable UI elements (images, labels). The drawn colour is the element's colour
// times the tint a button's transition sets, with the alpha of every group above it multiplied
// in.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sky {

class RectTransform;
class Canvas;

inline Color operator*(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  // Hit by pointer events; off for decorations that must not catch touches.
  bool raycastTarget = true;
  // Set by a button's colour transition; not authored.
  Color tint{1, 1, 1, 1};

  void OnCreate() override;

  RectTransform* Rect() const;
  // The product of the alphas of the groups on this object and its ancestors.
  float GroupAlpha() const;
  // False when a group above this one blocks pointer hits.
  bool GroupsBlockRaycasts() const;
  Color DrawColor() const;
  // Active, enabled, and under a shown canvas.
  bool IsDrawn() const;
};

}  // namespace sky
