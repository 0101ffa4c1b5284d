/*
 * Registers the drawable UI components with their saved fields and enum names, and works out the
 * state a graphic takes from the objects above it. The group methods climb from the graphic's own
 * object to the root on every call and cache nothing, so a changed group or a new parent counts at
 * the next call. DrawColor builds on GroupAlpha, while IsDrawn depends on a rect and on the canvas
 * found among the parents. The label material's defaults and lookups are here too.
 */
#include <algorithm>

#include "engine/assets/EnumNames.h"
#include "engine/assets/Fields.h"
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

SKY_ENUM_NAMES(FillMethod, {"Whole", FillMethod::Whole}, {"Horizontal", FillMethod::Horizontal},
               {"Vertical", FillMethod::Vertical}, {"Radial360", FillMethod::Radial360});
SKY_ENUM_NAMES(TextAlignment, {"TopLeft", TextAlignment::TopLeft}, {"Top", TextAlignment::Top},
               {"TopRight", TextAlignment::TopRight}, {"Left", TextAlignment::Left},
               {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right},
               {"BottomLeft", TextAlignment::BottomLeft}, {"Bottom", TextAlignment::Bottom},
               {"BottomRight", TextAlignment::BottomRight});

// The graphic's own fields are declared on each drawable class (the base is not a component
// one can add).
SKY_FIELDS(Image, field("color", &Graphic::color), field("raycastTarget", &Graphic::raycastTarget),
           field("texture", &Image::texture), field("fillMethod", &Image::fillMethod),
           field("fillAmount", &Image::fillAmount), field("fillOrigin", &Image::fillOrigin),
           field("fillClockwise", &Image::fillClockwise), field("sliceBorder", &Image::sliceBorder),
           field("sliceScale", &Image::sliceScale));
SKY_FIELDS(Label, field("color", &Graphic::color), field("raycastTarget", &Graphic::raycastTarget),
           field("text", &Label::text), field("fontSize", &Label::fontSize),
           field("alignment", &Label::alignment), field("font", &Label::font));
// The label's own list comes in through inherit, so a field added there needs no second entry
// here.
SKY_FIELDS(RichLabel, inherit<Label>(), field("outlineColor", &RichLabel::storedOutlineColor),
           field("outlineWidth", &RichLabel::storedOutlineWidth),
           beforeSave(&RichLabel::StoreMaterial), afterLoad(&RichLabel::ApplyStoredMaterial));
SKY_FIELDS(CanvasGroup, field("alpha", &CanvasGroup::alpha),
           field("blocksRaycasts", &CanvasGroup::blocksRaycasts));

// Rect() looks the transform up on the same object, so one is added when missing; an existing one
// is kept with its layout.
void Graphic::OnCreate() {
  if (!Object().GetComponent<RectTransform>()) Object().AddComponent<RectTransform>();
}

RectTransform* Graphic::Rect() const {
  return Object().GetComponent<RectTransform>();
}

float Graphic::GroupAlpha() const {
  float alpha = 1;
  // Nested groups multiply: two at 0.5 give 0.25. Each alpha is clamped first, so an authored 1.5
  // counts as 1 and cannot undo the fading of another group.
  for (const SceneObject* o = &Object(); o; o = o->Parent())
    for (const CanvasGroup* g : o->GetComponents<CanvasGroup>())
      if (g->IsEnabled()) alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
  return alpha;
}

// One enabled group with blocksRaycasts off, on this object or an ancestor, is enough for false; a
// group further down cannot turn it back on. Without groups the result is true.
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

// An unset property reads as transparent black, and the lookup adds no entry for it.
Color LabelMaterial::GetColor(const std::string& property) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? Color{0, 0, 0, 0} : it->second;
}

float LabelMaterial::GetFloat(const std::string& property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

}  // namespace sky
