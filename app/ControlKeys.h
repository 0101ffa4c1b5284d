#pragma once
// The keyboard and gamepad reach every on-screen control: a bound key or pad button presses the
// control's UI object as a finger would (down when the key goes down, up when it comes up), so
// the control behaves exactly as when touched. The joystick reads the arrow keys, WASD and the
// left stick itself.
#include <map>
#include <string>
#include <vector>

#include "engine/ui/Input.h"

namespace sky {
class Engine;
}

namespace skyramp {

struct ControlBinding {
  std::string control;             // what it is for, as the README lists it
  std::vector<std::string> names;  // candidate UI objects; the first active one is pressed
};

class ControlKeys {
 public:
  ControlKeys();  // the game's default bindings

  void Bind(sky::Key key, ControlBinding binding);
  void Bind(sky::GamepadButton button, sky::Key sameAs);
  const std::map<sky::Key, ControlBinding>& Bindings() const { return keys_; }

  // Feeds the key to the input and, for a bound key, the press or release of its control. False
  // when a bound key goes down while none of its control's objects is on screen: the key then
  // reaches the game alone.
  bool OnKey(sky::Engine& engine, sky::Key key, bool down);
  bool OnGamepadButton(sky::Engine& engine, sky::GamepadButton button, bool down);
  // Lifts every control still held (focus lost).
  void ReleaseAll(sky::Engine& engine);

 private:
  bool PressControl(sky::Engine& engine, sky::Key key, bool down);

  std::map<sky::Key, ControlBinding> keys_;
  std::map<sky::GamepadButton, sky::Key> pad_;
  struct Held {
    int finger;
    sky::Vec2 position;
  };
  std::map<sky::Key, Held> held_;
};

}  // namespace skyramp
