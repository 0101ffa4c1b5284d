/*
 * Finds the root canvas by walking up the parents and derives the scale from that root's match
 * setting and the current screen size, so nested canvases share one scale. Nothing is cached: a
 * new parent or screen size counts from the next call on, and each call repeats the walk.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"

namespace sky {

SKY_REGISTER_COMPONENT(Canvas);
SKY_FIELDS(Canvas, field("matchWidthOrHeight", &Canvas::matchWidthOrHeight),
           field("sortOrder", &Canvas::sortOrder));

void Canvas::OnCreate() {
  EnsureUiSystems(Object().Owner());
  if (!Object().GetComponent<RectTransform>()) Object().AddComponent<RectTransform>();
}

bool Canvas::IsRoot() const {
  for (SceneObject* o = Object().Parent(); o; o = o->Parent())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

const Canvas& Canvas::RootCanvas() const {
  const Canvas* root = this;
  for (SceneObject* o = Object().Parent(); o; o = o->Parent())
    if (const Canvas* c = o->GetComponent<Canvas>()) root = c;
  // The walk does not stop at the first canvas it meets, so the outermost one wins.
  return *root;
}

float Canvas::ScaleFactor() const {
  const Canvas& root = RootCanvas();
  const Input& input = Object().Owner().System<Input>();
  const float m = std::clamp(root.matchWidthOrHeight, 0.0f, 1.0f);
  const float logW = std::log2(static_cast<float>(input.ScreenWidth()) / kReferenceWidth);
  const float logH = std::log2(static_cast<float>(input.ScreenHeight()) / kReferenceHeight);
  // On a 2160 x 1920 screen with a match of 0.5, logW is 1 and logH is 0, which gives 2^0.5, about
  // 1.41. Size is then about 1527 x 1358 units.
  return std::exp2(logW + (logH - logW) * m);
}

Vec2 Canvas::Size() const {
  const Input& input = Object().Owner().System<Input>();
  return Vec2(static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight())) /
         ScaleFactor();
}

bool Canvas::IsShown() const {
  if (!IsActiveAndEnabled()) return false;
  for (SceneObject* o = Object().Parent(); o; o = o->Parent())
    for (const Canvas* c : o->GetComponents<Canvas>())
      if (!c->IsEnabled()) return false;
  return true;
}

}  // namespace sky
