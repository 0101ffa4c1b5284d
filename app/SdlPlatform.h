#pragma once
// The SDL event pump of a window run: SDL mouse, touch, keyboard, gamepad and window events fed
// into the engine's input (mouse = primary pointer, touches = pointers, keys and pad buttons
// through the control bindings), plus the window's close, resize and minimise. The input goes to
// the game as device actions (app/DeviceActions.h) through the DeviceInputQueue, which takes
// them at the next frame start and records them under --record.
#include <array>
#include <cstdint>
#include <future>
#include <map>
#include <optional>
#include <vector>

#include "app/InputScript.h"
#include "engine/core/Math.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/WindowPlacement.h"
#include "engine/ui/Input.h"

struct _SDL_GameController;
union SDL_Event;
struct SDL_WindowEvent;
struct SDL_TouchFingerEvent;
struct SDL_ControllerAxisEvent;

namespace sky {
class Engine;
class GlWindow;
}  // namespace sky

namespace skyramp {

class ControlKeys;
class DeviceInputQueue;

class SdlPlatform : public sky::EventPump {
 public:
  SdlPlatform(sky::Engine& engine, sky::GlWindow& window, ControlKeys& keys);
  ~SdlPlatform();
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  void Pump(int waitMs = 0) override;
  bool CloseRequested() const override { return closeRequested_; }
  bool Minimised() const override { return minimised_; }

  // The window's size and position as last seen outside fullscreen, and its fullscreen state.
  sky::WindowPlacement Placement() const;
  // Where the window was opened: a window opened fullscreen comes back to this size and place.
  void StartedAt(const sky::WindowPlacement& placement);

 private:
  // Window coordinates (top-left origin) to the input's screen pixels (bottom-left; the two
  // differ in scale on high-density screens).
  struct WindowScale {
    int windowWidth = 1, windowHeight = 1, pixelWidth = 1, pixelHeight = 1;
    sky::Vec2 ToScreen(float x, float y) const;
  };

  void Take(const ScriptAction& action);
  ScriptScreen Screen() const;
  void UpdateScreen();
  int FingerIndex(std::int64_t fingerId, bool create);
  void Handle(const SDL_Event& e, const WindowScale& scale);
  void HandleWindow(const SDL_WindowEvent& e);
  // F11 and Alt+Return: fullscreen on the window's display, or back to the window.
  void ToggleFullscreen();
  void TrackPlacement();
  void HandleTouch(const SDL_TouchFingerEvent& e, const WindowScale& scale);
  void HandlePadDevice(const SDL_Event& e);
  void HandlePadAxis(const SDL_ControllerAxisEvent& e);
  void FlushPadAxes();
  void ForgetPadAxes();
  void SetIconOnceDrawn();

  sky::Engine& engine_;
  sky::GlWindow& window_;
  ControlKeys& keys_;
  DeviceInputQueue& queue_;
  ScriptScreen screen_;  // the drawable size and density last given to the game
  _SDL_GameController* pad_ = nullptr;
  std::map<std::int64_t, int> fingers_;
  bool mouseDown_ = false;  // the left button, as fed
  static constexpr auto kAxes = static_cast<std::size_t>(sky::GamepadAxis::Count);
  std::array<float, kAxes> fedAxes_{};
  std::array<std::optional<float>, kAxes> pumpAxes_;  // the latest value this pump
  bool closeRequested_ = false;
  bool minimised_ = false;
  sky::WindowPlacement windowed_;                // the placement to come back to from fullscreen
  std::future<std::vector<std::uint8_t>> icon_;  // being drawn beside the first frame
};

}  // namespace skyramp
