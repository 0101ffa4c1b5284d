/*
 * Turns the active UI objects of a scene into a flat list of items that can be drawn without going
 * back to the components. A first walk from the engine's root objects gathers the enabled root
 * canvases, which are then sorted. A second walk goes through each canvas's subtree and copies the
 * graphics' geometry, colour and content into items. List position alone carries the stacking, so
 * both walks and the sort must keep scene order.
 */
#include "engine/ui/CanvasDrawList.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichLabel.h"

namespace sky {
namespace {

// The drawn graphics of one object; `scale`: the root canvas's scale factor.
void CollectOwn(const SceneObject& object, const Canvas& root, float scale,
                std::vector<CanvasDrawItem>& out) {
  for (Graphic* g : object.GetComponents<Graphic>()) {
    if (!g->IsEnabled()) continue;
    const RectTransform* rect = g->Rect();
    if (!rect) continue;
    CanvasDrawItem item;
    item.graphic = g;
    item.corners = rect->CanvasCorners();
    item.bounds = RectTransform::BoundsOf(item.corners);
    item.canvasScale = scale;
    item.canvasSortOrder = root.sortOrder;
    item.color = g->DrawColor();
    if (const auto* image = dynamic_cast<const Image*>(g)) {
      item.kind = CanvasDrawItem::Kind::Image;
      item.texture = image->texture;
      item.fillMethod = image->fillMethod;
      item.fillAmount = image->ClampedFillAmount();
      item.fillOrigin = image->fillOrigin;
      item.fillClockwise = image->fillClockwise;
      item.sliceBorder = image->sliceBorder;
      item.sliceScale = image->sliceScale;
    } else if (const auto* label = dynamic_cast<const Label*>(g)) {
      item.kind = CanvasDrawItem::Kind::Label;
      item.text = label->text;
      item.fontSize = label->fontSize;
      item.alignment = label->alignment;
      item.font = label->font;
      if (const auto* rich = dynamic_cast<const RichLabel*>(g)) {
        item.hasOutline = true;
        item.outlineColor = rich->OutlineColor();
        // DrawColor already includes the group alpha but the outline colour is separate, so it is
        // faded here; otherwise outlines would stay visible while their group fades out.
        item.outlineColor.a *= g->GroupAlpha();
        item.outlineWidth = rich->OutlineWidth();
      }
    } else {
      // Skips the push below, so the partly filled item is dropped.
      continue;  // an unknown graphic kind has nothing to draw
    }
    out.push_back(std::move(item));
  }
}

void Collect(const SceneObject& top, const Canvas& root, std::vector<CanvasDrawItem>& out) {
  // Once per canvas, not per graphic: nothing a walk reads changes it.
  const float scale = root.ScaleFactor();
  WalkSubtree(top, [&](const SceneObject& object) {
    if (!object.IsActiveSelf()) return WalkStep::SkipChildren;
    // A disabled nested canvas hides its subtree.
    for (const Canvas* c : object.GetComponents<Canvas>())
      if (!c->IsEnabled()) return WalkStep::SkipChildren;
    CollectOwn(object, root, scale, out);
    return WalkStep::Descend;
  });
}

// Appends enabled root canvases in walk order. An inactive object hides everything beneath it, so
// the walk doesn't go below one.
void FindRootCanvases(const SceneObject& top, std::vector<const Canvas*>& out) {
  WalkSubtree(top, [&](const SceneObject& object) {
    if (!object.IsActiveSelf()) return WalkStep::SkipChildren;
    for (const Canvas* c : object.GetComponents<Canvas>()) {
      if (c->IsRoot()) {
        if (c->IsEnabled()) out.push_back(c);
        // Also taken for a disabled root, so nothing under it is searched or drawn.
        return WalkStep::SkipChildren;  // its subtree belongs to it
      }
    }
    return WalkStep::Descend;
  });
}

}  // namespace

// Scaling is enough because both spaces share an origin: at scale 0.5, corner (540, 960) becomes
// pixel (270, 480).
std::array<Vec2, 4> CanvasDrawItem::ScreenCorners() const {
  std::array<Vec2, 4> out;
  for (std::size_t i = 0; i < 4; ++i) out[i] = corners[i] * canvasScale;
  return out;
}

std::vector<CanvasDrawItem> BuildCanvasDrawList(const Engine& engine) {
  std::vector<const Canvas*> canvases;
  for (const SceneObject* root : engine.Roots()) FindRootCanvases(*root, canvases);
  // Must be stable to keep ties in scene order: sort orders 1, 0, 1 come out as second, first,
  // third.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  std::vector<CanvasDrawItem> out;
  for (const Canvas* canvas : canvases) Collect(canvas->Object(), *canvas, out);
  return out;
}

}  // namespace sky
