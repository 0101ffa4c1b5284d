#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LabelMaterial.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichLabel.h"

namespace sky {

SKY_REGISTER_COMPONENT(Image);
SKY_REGISTER_COMPONENT(Label);
SKY_REGISTER_COMPONENT(RichLabel);
SKY_REGISTER_COMPONENT(CanvasGroup);

void Graphic::OnCreate() {
  if (!Object().GetComponent<RectTransform>()) Object().AddComponent<RectTransform>();
}

RectTransform* Graphic::Rect() const {
  return Object().GetComponent<RectTransform>();
}

float Graphic::GroupAlpha() const {
  float alpha = 1;
  for (const SceneObject* o = &Object(); o; o = o->Parent())
    for (const CanvasGroup* g : o->GetComponents<CanvasGroup>())
      if (g->IsEnabled()) alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
  return alpha;
}

bool Graphic::GroupsBlockRaycasts() const {
  for (const SceneObject* o = &Object(); o; o = o->Parent())
    for (const CanvasGroup* g : o->GetComponents<CanvasGroup>())
      if (g->IsEnabled() && !g->blocksRaycasts) return false;
  return true;
}

Color Graphic::DrawColor() const {
  Color c = color * tint;
  c.a *= GroupAlpha();
  return c;
}

bool Graphic::IsDrawn() const {
  if (!IsActiveAndEnabled() || !Rect()) return false;
  const Canvas* canvas = Object().GetComponentInParent<Canvas>();
  return canvas && canvas->IsShown();
}

float Image::ClampedFillAmount() const {
  return std::clamp(fillAmount, 0.0f, 1.0f);
}

LabelMaterial::LabelMaterial() {
  colors_[kOutlineColor] = Color{0, 0, 0, 1};
  floats_[kOutlineWidth] = 0;
}

Color LabelMaterial::GetColor(const std::string& property) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? Color{0, 0, 0, 0} : it->second;
}

float LabelMaterial::GetFloat(const std::string& property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

}  // namespace sky
