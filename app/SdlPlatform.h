#pragma once
// The window run's platform events: SDL mouse, touch, keyboard, gamepad and window events fed
// into the engine's input (mouse = primary pointer, touches = pointers, keys and pad buttons
// through the control bindings), plus the window's close, resize and minimise.
#include <cstdint>
#include <map>

struct _SDL_GameController;

namespace sky {
class Engine;
class GlWindow;
}  // namespace sky

namespace skyramp {

class ControlKeys;

class SdlPlatform {
 public:
  SdlPlatform(sky::Engine& engine, sky::GlWindow& window, ControlKeys& keys);
  ~SdlPlatform();
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // Handles every waiting event; `waitMs` > 0 blocks that long for the first one.
  void Pump(int waitMs = 0);
  bool CloseRequested() const { return closeRequested_; }
  bool Minimised() const { return minimised_; }

 private:
  void UpdateScreen();
  int FingerIndex(std::int64_t fingerId, bool create);

  sky::Engine& engine_;
  sky::GlWindow& window_;
  ControlKeys& keys_;
  _SDL_GameController* pad_ = nullptr;
  std::map<std::int64_t, int> fingers_;
  bool closeRequested_ = false;
  bool minimised_ = false;
};

}  // namespace skyramp
