/*
 * Fits an element to the current screen, starting afresh from a stored placement each time. Apply
 * runs in a fixed order: Place writes the portrait or landscape placement, KeepInSafeArea shrinks
 * and shifts the result, and a MenuObject on the same object is told the final position and scale.
 * OnAfterTick repeats this when the screen size differs from m_AppliedFor.
 */
#include "ui/ScreenFit.h"

#include <algorithm>

#include "engine/assets/Fields.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "ui/MenuObject.h"
#include "ui/SafeArea.h"

SKY_FIELDS(ScreenPlacement, field("anchorMin", &ScreenPlacement::anchorMin),
           field("anchorMax", &ScreenPlacement::anchorMax), field("pivot", &ScreenPlacement::pivot),
           field("position", &ScreenPlacement::position), field("size", &ScreenPlacement::size),
           field("scale", &ScreenPlacement::scale));
SKY_REGISTER_COMPONENT(ScreenFit);
SKY_FIELDS(ScreenFit, field("m_HasLandscape", &ScreenFit::m_HasLandscape),
           field("m_Landscape", &ScreenFit::m_Landscape),
           field("m_KeepInSafeArea", &ScreenFit::m_KeepInSafeArea));

void ScreenFit::OnCreate() {
  // Taken before the first Apply overwrites the rectangle. The x scale stands for both axes, as a
  // placement's scale is uniform.
  if (const sky::RectTransform* rect = Object().GetComponent<sky::RectTransform>())
    m_Portrait = {rect->anchorMin,        rect->anchorMax, rect->pivot,
                  rect->anchoredPosition, rect->sizeDelta, Object().LocalScale().x};
}

// Not while the scene loads: a loaded scene saves back as it was authored. The first tick comes
// before the first picture.
void ScreenFit::OnEnable() {
  if (m_Started) Apply();
}

void ScreenFit::OnFirstTick() {
  m_Started = true;
  Apply();
}

void ScreenFit::OnAfterTick() {
  const sky::Input& input = Object().Owner().System<sky::Input>();
  const sky::Vec2 screen(input.ScreenWidth(), input.ScreenHeight());
  if (screen != m_AppliedFor) Apply();
}

void ScreenFit::Apply() {
  const sky::Input& input = Object().Owner().System<sky::Input>();
  // Recorded before any work, so an element without a canvas is not tried again each frame.
  m_AppliedFor = sky::Vec2(input.ScreenWidth(), input.ScreenHeight());
  // A square screen counts as portrait.
  const bool landscape = m_AppliedFor.x > m_AppliedFor.y;
  // Going back to the stored placement keeps earlier shrinks and shifts from adding up, and
  // replaces values a running animation had set, so the fit below measures the element at rest.
  Place(landscape && m_HasLandscape ? m_Landscape : m_Portrait);
  if (m_KeepInSafeArea) KeepInSafeArea();
  if (auto* menu = Object().GetComponent<MenuObject>()) {
    const auto* rect = Object().GetComponent<sky::RectTransform>();
    // Must come last: otherwise the next show would end at the place for the previous screen
    // shape.
    if (rect) menu->MoveRestingPlace(rect->anchoredPosition, Object().LocalScale());
  }
}

void ScreenFit::Place(const ScreenPlacement& p) {
  sky::RectTransform* rect = Object().GetComponent<sky::RectTransform>();
  if (!rect) return;
  rect->anchorMin = p.anchorMin;
  rect->anchorMax = p.anchorMax;
  rect->pivot = p.pivot;
  rect->anchoredPosition = p.position;
  rect->sizeDelta = p.size;
  Object().SetLocalScale({p.scale, p.scale, Object().LocalScale().z});
}

void ScreenFit::KeepInSafeArea() {
  sky::RectTransform* rect = Object().GetComponent<sky::RectTransform>();
  const sky::Canvas* canvas = rect ? rect->OwningCanvas() : nullptr;
  if (!canvas) return;
  const sky::Rect safe = SafeArea::Of(canvas->RootCanvas().Size());
  sky::Rect r = rect->CanvasRect();
  // An empty rectangle cannot be fitted and would divide by zero below.
  if (r.size.x <= 0 || r.size.y <= 0) return;
  // One factor for both axes keeps the proportions: 1290 units wide in a safe width of 1032 gives
  // 0.8.
  const float shrink = std::min({1.0f, safe.size.x / r.size.x, safe.size.y / r.size.y});
  if (shrink < 1) {
    const sky::Vec3 scale = Object().LocalScale();
    Object().SetLocalScale({scale.x * shrink, scale.y * shrink, scale.z});
    // Scaling moved the edges, so they are measured again before the shift.
    r = rect->CanvasRect();
  }
  // Now that the element fits, at most one term per axis is non-zero: a left edge at 10 with the
  // safe edge at 24 gives +14.
  const sky::Vec2 shift =
      glm::max(safe.min - r.min, sky::Vec2(0)) + glm::min(safe.Max() - r.Max(), sky::Vec2(0));
  // The anchored position is in the parent's units, which may be scaled on the canvas.
  const sky::RectTransform* parent = rect->ParentRect();
  // The length of the matrix's x column is the parent's scale on the canvas: at 0.5, a shift of 30
  // canvas units becomes 60. A parent scaled to zero gets no shift, which avoids dividing by zero.
  const float unit = parent ? glm::length(sky::Vec2(parent->CanvasMatrix()[0])) : 1.0f;
  if (unit > 0) rect->anchoredPosition += shift / unit;
}
