/*
 * Turns a finger on the stick, the keys or a gamepad into one direction and shows it with the
 * handle. A pointer down claims the stick in heldBy_, and Follow then keeps its deflection in
 * knob_ until Release. While nobody holds it, Direction and OnTick poll FreeInput instead.
 * Snapping shapes only what Direction returns, so the handle moves smoothly.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"

namespace sky {

SKY_REGISTER_COMPONENT(Joystick);
SKY_FIELDS(Joystick, field("handle", &Joystick::handle),
           field("handleRange", &Joystick::handleRange), field("deadZone", &Joystick::deadZone),
           field("snapX", &Joystick::snapX), field("snapY", &Joystick::snapY),
           field("keyboardInput", &Joystick::keyboardInput),
           field("gamepadInput", &Joystick::gamepadInput),
           field("gamepadDeadZone", &Joystick::gamepadDeadZone));

namespace {
// sin(22.5 degrees): an axis component smaller than this share of the deflection snaps to 0.
constexpr float kSnapShare = 0.38268343f;

// For a deflection of (0.9, 0.3), length about 0.95, the limit is about 0.36: x becomes 1 and y 0.
// For (0.6, 0.5) both pass and give (1, 1), so snapping both axes leaves eight directions.
float Snap(float axis, float length) {
  if (axis == 0 || std::abs(axis) < kSnapShare * length) return 0;
  return axis > 0 ? 1.0f : -1.0f;
}
}  // namespace

void Joystick::OnCreate() {
  EnsureUiSystems(Object().Owner());
  if (!Object().GetComponent<RectTransform>()) Object().AddComponent<RectTransform>();
  // An assigned handle is kept; otherwise the first child with a rect serves.
  if (!handle)
    for (SceneObject* child : Object().Children())
      if (auto* rect = child->GetComponent<RectTransform>()) {
        handle = rect;
        break;
      }
}

void Joystick::OnDisable() {
  // A hold that outlived the disabling would make OnPointerDown turn away later fingers.
  Release();
}

Vec2 Joystick::Shaped(Vec2 raw, float zone) const {
  const float length = glm::length(raw);
  // The zone cuts without rescaling: with a zone of 0.2, a length of 0.3 stays 0.3.
  if (length <= 0 || length < zone) return {0, 0};
  Vec2 out = raw;
  if (snapX) out.x = Snap(raw.x, length);
  if (snapY) out.y = Snap(raw.y, length);
  return out;
}

Vec2 Joystick::KeyboardInput() const {
  const Input& in = Object().Owner().System<Input>();
  // Either key of a pair counts once, and opposite directions cancel to 0.
  auto held = [&](Key a, Key b) { return in.IsKeyHeld(a) || in.IsKeyHeld(b); };
  return {
      static_cast<float>(held(Key::Right, Key::D)) - static_cast<float>(held(Key::Left, Key::A)),
      static_cast<float>(held(Key::Up, Key::W)) - static_cast<float>(held(Key::Down, Key::S))};
}

// The keys, else the gamepad's stick (within the unit circle, after its dead zone).
Vec2 Joystick::FreeInput() const {
  if (keyboardInput) {
    const Vec2 keys = KeyboardInput();
    // Opposite keys that cancel out count as no keys, so the gamepad gets its turn.
    if (keys != Vec2(0, 0)) return keys;
  }
  const Input& in = Object().Owner().System<Input>();
  if (gamepadInput && in.IsGamepadConnected()) {
    Vec2 stick{in.GamepadAxisValue(GamepadAxis::LeftX), in.GamepadAxisValue(GamepadAxis::LeftY)};
    // A stick pushed into a corner can report (1, 1); this brings it to about (0.71, 0.71).
    if (glm::length(stick) > 1) stick = glm::normalize(stick);
    if (glm::length(stick) < std::max(gamepadDeadZone, deadZone)) return {0, 0};
    return stick;
  }
  return {0, 0};
}

Vec2 Joystick::Direction() const {
  if (heldBy_) return Shaped(knob_, deadZone);
  // FreeInput has already applied the dead zones to the gamepad, so none is passed here.
  return Shaped(FreeInput(), 0);
}

Vec2 Joystick::Travel() const {
  const RectTransform* rect = Object().GetComponent<RectTransform>();
  if (!rect) return {0, 0};
  // The knob's centre may go as far as keeps its edge inside: a stick 200 wide with a knob of 80
  // leaves 100 - 40 = 60, and a handleRange of 0.5 makes that 30. A knob larger than the stick
  // gets 0, not a negative travel.
  Vec2 room = rect->LocalRect().size * 0.5f;
  if (const RectTransform* knob = handle.Get()) room -= knob->LocalRect().size * 0.5f;
  return glm::max(room, Vec2(0)) * std::clamp(handleRange, 0.0f, 1.0f);
}

// Two keys at once read full on both axes; the knob shows them on the rim, where a finger
// pushing that way would have put it.
void Joystick::PlaceKnob(Vec2 deflection) {
  if (glm::length(deflection) > 1) deflection = glm::normalize(deflection);
  if (RectTransform* knob = handle.Get()) knob->anchoredPosition = deflection * Travel();
}

void Joystick::OnTick() {
  // Skipped while held, or the polled input would pull the knob away from the finger.
  if (!heldBy_) PlaceKnob(FreeInput());
}

void Joystick::Follow(Vec2 screen) {
  RectTransform* rect = Object().GetComponent<RectTransform>();
  const Canvas* canvas = rect ? rect->OwningCanvas() : nullptr;
  if (!canvas) return;
  const Vec2 local = rect->CanvasToLocal(canvas->ScreenToCanvas(screen));
  const Vec2 radius = Travel();
  // Without room to travel the division below would have a zero divisor, so the last deflection
  // stays.
  if (radius.x <= 0 || radius.y <= 0) return;
  // Measured from the rect's centre in units of travel: with 60 to travel, 30 to the right is 0.5,
  // and 90 gives 1.5, which is cut back to the rim.
  Vec2 input = (local - rect->LocalRect().Center()) / radius;
  if (glm::length(input) > 1) input = glm::normalize(input);
  knob_ = input;
  PlaceKnob(input);
}

void Joystick::Release() {
  heldBy_.reset();
  knob_ = {0, 0};
  PlaceKnob({0, 0});
}

void Joystick::OnPointerDown(const PointerEvent& event) {
  if (heldBy_) return;  // a second finger does not take the knob over
  heldBy_ = event.pointerId;
  // Follows at once, so a press off centre already steers before any drag begins.
  Follow(event.position);
}

void Joystick::OnDrag(const PointerEvent& event) {
  // An empty heldBy_ equals no id, so drags from a pointer that does not hold the stick are
  // ignored.
  if (heldBy_ == event.pointerId) Follow(event.position);
}

void Joystick::OnPointerUp(const PointerEvent& event) {
  if (heldBy_ == event.pointerId) Release();
}

}  // namespace sky
