/*
 * Keeps two flags from the pointer notifications, works out the visual state from them and
 * `interactable`, and writes the matching colour to the target graphic. The state is computed on
 * demand and never stored, so whatever changes one of its inputs has to call RefreshTint
 * afterwards. Pointer clicks and scripted ones both go through Click and its check.
 */
#include "engine/ui/Button.h"

#include "engine/assets/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace sky {

SKY_REGISTER_COMPONENT(Button);
SKY_FIELDS(ColorBlock, field("normal", &ColorBlock::normal),
           field("highlighted", &ColorBlock::highlighted), field("pressed", &ColorBlock::pressed),
           field("disabled", &ColorBlock::disabled), field("multiplier", &ColorBlock::multiplier));
SKY_FIELDS(Button, field("interactable", &Button::interactable), field("colors", &Button::colors),
           field("targetGraphic", &Button::targetGraphic), field("OnClick", &Button::OnClick),
           method("Click", &Button::Click));

void Button::OnCreate() {
  EnsureUiSystems(Object().Owner());
  if (!targetGraphic) targetGraphic = Object().GetComponent<Graphic>();
  RefreshTint();
}

void Button::OnEnable() {
  RefreshTint();
}

void Button::OnDisable() {
  // The event system calls enabled handlers only, so a button disabled under a pointer misses the
  // up and exit calls. Without this reset it would come back still looking pressed or highlighted.
  pointerDown_ = false;
  pointerInside_ = false;
  RefreshTint();
}

void Button::SetInteractable(bool value) {
  interactable = value;
  RefreshTint();
}

Button::State Button::CurrentState() const {
  // The order decides: a disabled button shows no press, and Pressed has to come before
  // Highlighted because a pressed button also has the pointer inside.
  if (!interactable) return State::Disabled;
  if (IsPressed()) return State::Pressed;
  if (pointerInside_) return State::Highlighted;
  return State::Normal;
}

void Button::RefreshTint() {
  Graphic* graphic = targetGraphic.Get();
  if (!graphic) return;
  Color c = colors.normal;
  switch (CurrentState()) {
    case State::Normal:
      c = colors.normal;
      break;
    case State::Highlighted:
      c = colors.highlighted;
      break;
    case State::Pressed:
      c = colors.pressed;
      break;
    case State::Disabled:
      c = colors.disabled;
      break;
  }
  const float m = colors.multiplier;
  // The multiplier scales alpha too: the default disabled alpha of 0.5 with a multiplier of 0.5
  // gives 0.25.
  graphic->tint = {c.r * m, c.g * m, c.b * m, c.a * m};
}

void Button::Click() {
  if (interactable && IsActiveAndEnabled()) OnClick.Invoke();
}

void Button::OnPointerDown(const PointerEvent&) {
  pointerDown_ = true;
  RefreshTint();
  // Raised on the way down, before it is known whether a click will follow.
  if (interactable && IsActiveAndEnabled()) OnAnyPressed.Invoke(*this);
}

void Button::OnPointerUp(const PointerEvent&) {
  pointerDown_ = false;
  RefreshTint();
}

void Button::OnPointerClick(const PointerEvent&) {
  Click();
}

void Button::OnPointerEnter(const PointerEvent&) {
  pointerInside_ = true;
  RefreshTint();
}

void Button::OnPointerExit(const PointerEvent&) {
  pointerInside_ = false;
  RefreshTint();
}

}  // namespace sky
