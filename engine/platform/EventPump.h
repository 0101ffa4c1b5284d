#pragma once
// Where a window run's events come from: a backend drains its platform's event queue into the
// engine's input (mouse, touches as the phone's pointers, keys, gamepad) and tells the run loop
// when the window is closed or minimised. The run loop knows only this interface.

namespace sky {

class EventPump {
 public:
  virtual ~EventPump() = default;

  // Handles every waiting event; `waitMs` > 0 blocks that long for the first one.
  virtual void Pump(int waitMs = 0) = 0;
  virtual bool CloseRequested() const = 0;
  virtual bool Minimised() const = 0;
};

}  // namespace sky
