#pragma once
// Pointer, touch, key and gamepad state of the running engine. The platform layer (SDL in the
// app, the test itself in tests) feeds events; game and UI code read the state. Events fed
// between two frames take effect at the next frame start, in the order they were fed.
//
// Screen positions are pixels with the origin at the bottom-left corner and +Y up; a window
// position from the top-left converts with ScreenFromWindow.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Math.h"

namespace sky {

enum class Key : std::uint8_t {
  Unknown,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Up,
  Down,
  Left,
  Right,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

// "A", "Space", "Up", "F1", "0": the names input scripts use. Unknown for anything else.
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

enum class GamepadAxis : std::uint8_t {
  LeftX,
  LeftY,
  RightX,
  RightY,
  LeftTrigger,
  RightTrigger,
  Count
};
enum class GamepadButton : std::uint8_t {
  South,
  East,
  West,
  North,
  Back,
  Start,
  LeftShoulder,
  RightShoulder,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  Count
};

// "LeftX", "RightTrigger"; "South", "DPadUp": the names input scripts use. Count for anything else.
GamepadAxis GamepadAxisFromName(std::string_view name);
std::string_view GamepadAxisName(GamepadAxis axis);
GamepadButton GamepadButtonFromName(std::string_view name);
std::string_view GamepadButtonName(GamepadButton button);

// One pointer transition, as the event system consumes it.
struct PointerSample {
  enum class Kind : std::uint8_t { Down, Move, Up };
  Kind kind = Kind::Move;
  int pointerId = 0;
  Vec2 position{0, 0};
};

class Input : public FrameSystem {
 public:
  // The mouse is the primary pointer; touches use their finger ids (0 and up).
  static constexpr int kMousePointer = -1;

  // The input of the current engine (created on first use).
  static Input& Current();

  SystemOrder Priority() const override { return SystemOrder::Input; }
  void OnFrameStart() override;

  // Screen.
  void SetScreen(int width, int height, float dpi = 0);
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  // Dots per inch as the platform reports it; 0 when it reports none.
  float ScreenDpi() const { return screenDpi_; }
  Vec2 ScreenFromWindow(Vec2 topLeftPixels) const;

  // Feeding.
  void FeedMouseMove(Vec2 position);
  void FeedMouseButton(bool down, Vec2 position);
  void FeedTouch(int fingerId, PointerSample::Kind kind, Vec2 position);
  void FeedKey(Key key, bool down);
  void FeedGamepadAxis(GamepadAxis axis, float value);
  void FeedGamepadButton(GamepadButton button, bool down);
  // Taken at the next frame start, in order with what was fed.
  void SetGamepadConnected(bool connected);

  // Pointer state of this frame.
  Vec2 MousePosition() const { return mousePosition_; }
  bool IsMouseDown() const { return mouseDown_; }
  std::size_t TouchCount() const { return touches_.size(); }
  // Touches in the order their fingers went down.
  struct Touch {
    int fingerId;
    Vec2 position;
  };
  const std::vector<Touch>& Touches() const { return touches_; }
  std::optional<Vec2> TouchPosition(int fingerId) const;
  // The first finger down on a touch screen, else the mouse.
  Vec2 PointerPosition() const;
  // Any finger down, or the mouse button held.
  bool IsPointerDown() const { return mouseDown_ || !touches_.empty(); }
  // Transitions of this frame, in feed order (the event system walks them).
  const std::vector<PointerSample>& PointerSamples() const { return samples_; }

  // Keys.
  bool IsKeyHeld(Key key) const { return keys_[Index(key)]; }
  bool WasKeyPressed(Key key) const { return pressed_[Index(key)]; }
  bool WasKeyReleased(Key key) const { return released_[Index(key)]; }

  // Gamepad.
  bool IsGamepadConnected() const { return gamepadConnected_; }
  float GamepadAxisValue(GamepadAxis axis) const { return axes_[static_cast<std::size_t>(axis)]; }
  bool IsGamepadButtonHeld(GamepadButton button) const {
    return buttons_[static_cast<std::size_t>(button)];
  }

  // Forgets every held key, finger and button (focus lost, tests).
  void Clear();

 private:
  struct Fed {
    enum class Kind : std::uint8_t { Pointer, Key, Axis, Button, Connection } kind;
    PointerSample pointer;
    int code = 0;
    bool down = false;
    float value = 0;
  };
  static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
  void Apply(const Fed& fed);

  int screenWidth_ = 1080;
  int screenHeight_ = 1920;
  float screenDpi_ = 0;

  std::vector<Fed> pending_;
  std::vector<PointerSample> samples_;
  Vec2 mousePosition_{0, 0};
  bool mouseDown_ = false;
  std::vector<Touch> touches_;

  static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
  std::array<bool, kKeys> keys_{};
  std::array<bool, kKeys> pressed_{};
  std::array<bool, kKeys> released_{};

  bool gamepadConnected_ = false;
  std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> axes_{};
  std::array<bool, static_cast<std::size_t>(GamepadButton::Count)> buttons_{};
};

}  // namespace sky
