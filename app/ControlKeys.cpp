/*
 * Turns keys and pad buttons into simulated finger touches on named UI objects. The constructor
 * fills one table with candidate object names per key and another with the key each pad button
 * stands for. OnKey and OnGamepadButton feed the raw event to sky::Input first, then PressControl
 * makes the touch. held_ keeps the finger and position of each press until its release or until
 * ReleaseAll.
 */
#include "app/ControlKeys.h"

#include "app/UiTargets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace skyramp {
namespace {
// Finger ids of key presses, clear of real touches (which count from 0).
constexpr int kKeyFingerBase = 1000;
}  // namespace

ControlKeys::ControlKeys() {
  using sky::Key;
  Bind(Key::Space, {"gas (hold)", {"Gas", "GasButton", "Gas Button"}});
  Bind(Key::P, {"parachute open / close",
                {"Open_parasuit", "Close_parasuit", "Open_PR", "Close_PR", "Parachute"}});
  Bind(Key::C, {"camera distance", {"Change_Camera", "Camera Button", "CameraButton"}});
  Bind(Key::R, {"reload", {"Realod", "Reload", "ReloadButton"}});
  // The one button that moves the level cycle on, whichever screen shows it.
  Bind(Key::Return, {"start / next level / revive / restart",
                     {"Tap To Start", "Start", "StartButton", "Play", "PlayButton",
                      "NextLevelButton", "Revive Button", "Tap To Restart"}});
  // The resume button shows only while paused, so the same key pauses and resumes.
  Bind(Key::Escape, {"pause / resume", {"Resume Button", "Pause Button"}});
  using sky::GamepadButton;
  Bind(GamepadButton::South, Key::Space);
  Bind(GamepadButton::East, Key::P);
  Bind(GamepadButton::North, Key::C);
  Bind(GamepadButton::West, Key::R);
  Bind(GamepadButton::Start, Key::Return);
  Bind(GamepadButton::Back, Key::Escape);
}

// Replaces the key's whole binding. Pad buttons store only a key, looked up at press time, so a
// button bound to this key follows the change.
void ControlKeys::Bind(sky::Key key, ControlBinding binding) {
  keys_[key] = std::move(binding);
}
void ControlKeys::Bind(sky::GamepadButton button, sky::Key sameAs) {
  pad_[button] = sameAs;
}

bool ControlKeys::OnKey(sky::Engine& engine, sky::Key key, bool down) {
  engine.System<sky::Input>().FeedKey(key, down);
  return PressControl(engine, key, down);
}

bool ControlKeys::OnGamepadButton(sky::Engine& engine, sky::GamepadButton button, bool down) {
  engine.System<sky::Input>().FeedGamepadButton(button, down);
  auto it = pad_.find(button);
  return it == pad_.end() || PressControl(engine, it->second, down);
}

bool ControlKeys::PressControl(sky::Engine& engine, sky::Key key, bool down) {
  auto binding = keys_.find(key);
  if (binding == keys_.end()) return true;
  sky::Input& input = engine.System<sky::Input>();
  if (!down) {
    // Nothing is held when the press found no control or ReleaseAll came first; no lift is fed
    // then. Otherwise the finger lifts where it went down, without finding the object again, so
    // the lift is fed even if the button has since vanished or moved.
    auto it = held_.find(key);
    if (it == held_.end()) return true;
    input.FeedTouch(it->second.finger, sky::PointerSample::Kind::Up, it->second.position);
    held_.erase(it);
    return true;
  }
  if (held_.count(key)) return true;  // key repeat, or the key and its pad button together
  // The order of names decides when several are active: Escape tries "Resume Button" before "Pause
  // Button".
  for (const std::string& name : binding->second.names) {
    sky::SceneObject* target = engine.FindObject(name);  // active objects only
    if (!target) continue;
    auto centre = ScreenCentre(*target);
    if (!centre) continue;
    // Each key has its own finger, so Space and P held together act as two touches.
    const int finger = kKeyFingerBase + static_cast<int>(key);
    input.FeedTouch(finger, sky::PointerSample::Kind::Down, *centre);
    held_[key] = {finger, *centre};
    return true;
  }
  return false;
}

// Emptying held_ afterwards keeps a later key-up from lifting the same finger twice.
void ControlKeys::ReleaseAll(sky::Engine& engine) {
  sky::Input& input = engine.System<sky::Input>();
  for (const auto& [key, held] : held_)
    input.FeedTouch(held.finger, sky::PointerSample::Kind::Up, held.position);
  held_.clear();
}

}  // namespace skyramp
