#pragma once
// A clickable UI element: raises OnClick when a pointer is pressed and released over it while
// it is interactable, and tints its target graphic by state (normal, highlighted under a
// hovering pointer, pressed, disabled). Pointer notifications reach it whether or not it is
// interactable; the flag governs the click and the visual state only.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvent.h"

namespace sky {

class Graphic;

struct ColorBlock {
  Color normal{1, 1, 1, 1};
  Color highlighted{0.96f, 0.96f, 0.96f, 1};
  Color pressed{0.78f, 0.78f, 0.78f, 1};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
  float multiplier = 1;
};

class Button : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler,
               public PointerEnterHandler,
               public PointerExitHandler {
 public:
  enum class State : std::uint8_t { Normal, Highlighted, Pressed, Disabled };

  Event<> OnClick;
  // Raised whenever a pointer goes down on any interactable button (feedback such as haptics
  // that every press shares).
  static inline Event<Button&> OnAnyPressed;
  // As authored; change it at run time through SetInteractable so that the tint follows.
  bool interactable = true;
  ColorBlock colors;
  // Tinted by state; the graphic on the button's own object when not set.
  Ref<Graphic> targetGraphic;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  bool IsInteractable() const { return interactable; }
  void SetInteractable(bool value);
  State CurrentState() const;
  // Held down by a pointer that is still over it.
  bool IsPressed() const { return pointerDown_ && pointerInside_; }

  // Raises OnClick as a click would (when interactable and enabled); for scripted input.
  void Click();

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnPointerClick(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerExit(const PointerEvent& event) override;

 protected:
  // Applies the tint of the current state to the target graphic.
  void RefreshTint();

 private:
  bool pointerDown_ = false;
  bool pointerInside_ = false;
};

}  // namespace sky
