/*
 * Looks up scene objects by name or path and converts canvas positions to screen pixels, going
 * through the owning canvas, the first root canvas or, without one, the screen size alone.
 */
#include "app/UiTargets.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"

namespace skyramp {

sky::SceneObject* FindUiObject(const sky::Engine& engine, const std::string& nameOrPath) {
  if (nameOrPath.find('/') != std::string::npos) return engine.FindByPath(nameOrPath);
  if (sky::SceneObject* active = engine.FindObject(nameOrPath)) return active;
  sky::SceneObject* inactive = nullptr;
  engine.ForEachObject([&](sky::SceneObject& o) {
    // The walk goes on after a match, so the null check keeps the first one found; with no match
    // the result stays null.
    if (!inactive && o.Name() == nameOrPath) inactive = &o;
  });
  return inactive;
}

std::optional<sky::Vec2> ScreenCentre(const sky::SceneObject& object) {
  const auto* rect = object.GetComponent<sky::RectTransform>();
  const sky::Canvas* canvas = rect ? rect->OwningCanvas() : nullptr;
  if (!canvas) return std::nullopt;
  return canvas->CanvasToScreen(rect->CanvasRect().Center());
}

sky::Vec2 CanvasToScreen(const sky::Engine& engine, sky::Vec2 canvas) {
  for (sky::Canvas* c : engine.FindAll<sky::Canvas>())
    if (c->IsRoot()) return c->CanvasToScreen(canvas);
  // No canvas: the reference resolution scaled as a canvas with an even width/height match.
  const sky::Input* input = engine.FindSystem<sky::Input>();
  const float w = input ? float(input->ScreenWidth()) : sky::Canvas::kReferenceWidth;
  const float h = input ? float(input->ScreenHeight()) : sky::Canvas::kReferenceHeight;
  // Geometric mean of the two ratios: a 540 x 1920 screen gives sqrt(0.5 * 1), about 0.71.
  const float scale =
      std::sqrt(w / sky::Canvas::kReferenceWidth * h / sky::Canvas::kReferenceHeight);
  return canvas * scale;
}

}  // namespace skyramp
