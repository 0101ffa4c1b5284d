#pragma once
// Places a UI element inside its parent element: anchors (fractions of the parent's rectangle),
// a pivot (fraction of its own), an anchored position (pivot offset from the anchor point) and a
// size delta (size minus the anchors' span). The scene object's local position (x, y) adds to
// the anchored position; its local rotation about Z and local scale (x, y) turn and scale the
// element about its pivot.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace sky {

class Canvas;

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  float anchoredZ = 0;  // the third coordinate of the 3D anchored position; depth only
  Vec2 sizeDelta{100, 100};

  Vec3 AnchoredPosition3D() const { return {anchoredPosition.x, anchoredPosition.y, anchoredZ}; }
  void SetAnchoredPosition3D(const Vec3& p) {
    anchoredPosition = {p.x, p.y};
    anchoredZ = p.z;
  }
  // Stretch to fill the parent (anchors 0..1, no size delta, centred).
  void Stretch();

  // The nearest ancestor element, or nullptr at the top of a canvas.
  RectTransform* ParentRect() const;
  // The canvas this element is laid out in: its own, else the nearest ancestor's.
  Canvas* OwningCanvas() const;

  // Size in the element's own units.
  Vec2 Size() const;
  // The rectangle around the pivot, in the element's own (unscaled, unrotated) units.
  Rect LocalRect() const;
  // Maps the element's own units (origin at its pivot) to canvas units (origin bottom-left).
  glm::mat3 CanvasMatrix() const;
  // Corners in canvas units: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec2, 4> CanvasCorners() const;
  // The axis-aligned bounds of the corners, in canvas units.
  Rect CanvasRect() const;
  static Rect BoundsOf(const std::array<Vec2, 4>& corners);
  bool ContainsCanvasPoint(Vec2 canvasPoint) const;
  // CanvasRect in screen pixels (bottom-left origin); empty outside a canvas. Scripted input
  // presses an element at the centre of this.
  Rect ScreenRect() const;
  // A canvas point in the element's own units (origin at its pivot).
  Vec2 CanvasToLocal(Vec2 canvasPoint) const;

 private:
  // The parent's rectangle in the parent's own units; the whole canvas at the top.
  Rect ParentLocalRect() const;
  struct Placement {
    glm::mat3 canvasMatrix;
    Rect localRect;
  };
  // CanvasMatrix and LocalRect in one walk up the parents: each level's matrix needs its
  // parent's rectangle as well, and asking for it apart made the walk quadratic in the depth.
  Placement Place() const;
};

}  // namespace sky
