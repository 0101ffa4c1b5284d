#pragma once
// An on-screen joystick: two axes in -1..1 from dragging its knob inside its own rectangle.
// The knob travels up to handleRange (0..1) x the room between its edge and the base's edge, so
// it never leaves the base; a deflection shorter than deadZone (a fraction of that travel) reads
// as zero; a snapped axis reads -1, 0 or 1 (0 when the deflection points within 22.5 degrees of
// the other axis). Releasing returns the knob and the axes to zero. While the knob is not held,
// the arrow keys and WASD, else the gamepad's left stick, feed the same axes, and the knob
// shows them where a finger would have put it.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvent.h"

namespace sky {

class RectTransform;

class Joystick : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public DragHandler {
 public:
  // The knob; the first child element when not set.
  Ref<RectTransform> handle;
  float handleRange = 1;
  float deadZone = 0;
  bool snapX = false;
  bool snapY = false;
  bool keyboardInput = true;
  bool gamepadInput = true;
  // Stick deflections shorter than this read as zero (sticks rarely rest at exactly 0).
  float gamepadDeadZone = 0.15f;

  void OnCreate() override;
  void OnDisable() override;
  void OnTick() override;

  float Horizontal() const { return Direction().x; }
  float Vertical() const { return Direction().y; }
  // Both axes after dead zone and snapping, from the knob, else the keys, else the stick.
  Vec2 Direction() const;
  // The knob's deflection from dragging alone (clamped to the unit circle, before dead zone).
  Vec2 KnobInput() const { return knob_; }
  bool IsHeld() const { return heldBy_.has_value(); }
  // How far the knob's centre travels from the base's centre at full deflection, per axis, in
  // the base's own units.
  Vec2 Travel() const;

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  bool UsesDragThreshold() const override { return false; }

 private:
  void Follow(Vec2 screen);
  void Release();
  Vec2 Shaped(Vec2 raw, float zone) const;
  Vec2 KeyboardInput() const;
  Vec2 FreeInput() const;
  void PlaceKnob(Vec2 deflection);

  Vec2 knob_{0, 0};
  std::optional<int> heldBy_;
};

}  // namespace sky
