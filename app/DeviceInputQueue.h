#pragma once
// Holds what the window's devices gave between two frames until the next frame start, the moment
// a played script's actions run: a key pressed just as a scene loads then meets the UI its replay
// meets (the frame's first ticks done), and a recording lists device and script actions in the
// order the game took them.
#include <vector>

#include "app/InputScript.h"
#include "engine/core/FrameSystem.h"

namespace skyramp {

class ControlKeys;

class DeviceInputQueue : public sky::FrameSystem {
 public:
  sky::SystemOrder Priority() const override { return sky::SystemOrder::AppInput; }
  // Bound keys and pad buttons press their controls through `keys`.
  void SetKeys(ControlKeys* keys) { keys_ = keys; }
  // `recorded`: false for input that changes no game state (a hovering mouse).
  void Push(const ScriptAction& action, bool recorded = true);
  // Records (under --record) and applies what was pushed, in order.
  void OnFrameStart() override;

 private:
  struct Queued {
    ScriptAction action;
    bool recorded;
  };
  std::vector<Queued> queued_;
  ControlKeys* keys_ = nullptr;
};

}  // namespace skyramp
