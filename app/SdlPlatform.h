#pragma once
// The SDL event pump of a window run: SDL mouse, touch, keyboard, gamepad and window events fed
// into the engine's input (mouse = primary pointer, touches = pointers, keys and pad buttons
// through the control bindings), plus the window's close, resize and minimise.
#include <cstdint>
#include <map>

#include "engine/core/Math.h"
#include "engine/platform/EventPump.h"

struct _SDL_GameController;
union SDL_Event;
struct SDL_WindowEvent;
struct SDL_TouchFingerEvent;
struct SDL_ControllerAxisEvent;

namespace sky {
class Engine;
class GlWindow;
class Input;
}  // namespace sky

namespace skyramp {

class ControlKeys;

class SdlPlatform : public sky::EventPump {
 public:
  SdlPlatform(sky::Engine& engine, sky::GlWindow& window, ControlKeys& keys);
  ~SdlPlatform();
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  void Pump(int waitMs = 0) override;
  bool CloseRequested() const override { return closeRequested_; }
  bool Minimised() const override { return minimised_; }

 private:
  // Window coordinates to input's screen pixels (they differ on high-density screens).
  struct WindowScale {
    int windowWidth = 1, windowHeight = 1, pixelWidth = 1, pixelHeight = 1;
    sky::Vec2 ToScreen(const sky::Input& input, float x, float y) const;
  };

  void UpdateScreen();
  int FingerIndex(std::int64_t fingerId, bool create);
  void Handle(const SDL_Event& e, const WindowScale& scale);
  void HandleWindow(const SDL_WindowEvent& e);
  void HandleTouch(const SDL_TouchFingerEvent& e, const WindowScale& scale);
  void HandlePadDevice(const SDL_Event& e);
  void HandlePadAxis(const SDL_ControllerAxisEvent& e);

  sky::Engine& engine_;
  sky::GlWindow& window_;
  ControlKeys& keys_;
  _SDL_GameController* pad_ = nullptr;
  std::map<std::int64_t, int> fingers_;
  bool closeRequested_ = false;
  bool minimised_ = false;
};

}  // namespace skyramp
