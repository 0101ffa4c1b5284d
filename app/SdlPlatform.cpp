#include "app/SdlPlatform.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/ControlKeys.h"
#include "app/DeviceInputQueue.h"
#include "app/GameIcon.h"
#include "engine/core/Background.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/GlWindow.h"
#include "engine/ui/Input.h"

namespace skyramp {
namespace {

// The range cases need both enumerations to run in the same unbroken order: SDLK_c is SDLK_a + 2,
// so it becomes Key::A + 2. Unknown makes Handle drop the event.
sky::Key KeyOf(SDL_Keycode code) {
  using sky::Key;
  if (code >= SDLK_a && code <= SDLK_z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9)
    return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
  if (code >= SDLK_F1 && code <= SDLK_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
  switch (code) {
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_LCTRL:
      return Key::LeftControl;
    case SDLK_RCTRL:
      return Key::RightControl;
    default:
      return Key::Unknown;
  }
}

// Maps face buttons by position, so A is South and Y is North. On false `out` is left as it was
// and the caller feeds nothing.
bool ButtonOf(Uint8 button, sky::GamepadButton& out) {
  using B = sky::GamepadButton;
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      out = B::South;
      return true;
    case SDL_CONTROLLER_BUTTON_B:
      out = B::East;
      return true;
    case SDL_CONTROLLER_BUTTON_X:
      out = B::West;
      return true;
    case SDL_CONTROLLER_BUTTON_Y:
      out = B::North;
      return true;
    case SDL_CONTROLLER_BUTTON_BACK:
      out = B::Back;
      return true;
    case SDL_CONTROLLER_BUTTON_START:
      out = B::Start;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      out = B::LeftShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      out = B::RightShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      out = B::DPadUp;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      out = B::DPadDown;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      out = B::DPadLeft;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      out = B::DPadRight;
      return true;
    default:
      return false;
  }
}

using Kind = ScriptAction::Kind;

constexpr int kIconSize = 64;

// The game's icon on the window (the desktop entry names the same one).
void SetIcon(SDL_Window* window, std::vector<std::uint8_t> pixels) {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kIconSize, kIconSize, 32,
                                                         kIconSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

bool IsFullscreenKey(const SDL_Keysym& key) {
  const bool alt = (key.mod & KMOD_ALT) != 0;
  return key.sym == SDLK_F11 || (alt && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER));
}

// A stick or trigger is fed once it has moved this far from the value fed last, or reached rest
// or an end, so a noisy stick at rest does not fill a recording.
constexpr float kAxisStep = 0.01f;

ScriptAction Device(Kind kind) {
  ScriptAction a;
  a.kind = kind;
  return a;
}

// The mouse leaves `finger` at 0; only touches pass a number from FingerIndex.
ScriptAction Pointer(Kind kind, sky::Vec2 position, int finger = 0) {
  ScriptAction a = Device(kind);
  a.position = position;
  a.finger = finger;
  return a;
}

}  // namespace

SdlPlatform::SdlPlatform(sky::Engine& engine, sky::GlWindow& window, ControlKeys& keys)
    : engine_(engine), window_(window), keys_(keys), queue_(engine.System<DeviceInputQueue>()) {
  queue_.SetKeys(&keys_);
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    sky::Log::Warning(std::string("No gamepad support: ") + SDL_GetError());
  // Drawing the icon takes longer than a frame: the first frame is not kept waiting for it.
  icon_ = sky::StartInBackground(DrawGameIcon, kIconSize);
  TrackPlacement();
  // The screen the run starts with (later changes are the window's input).
  screen_ = Screen();
  engine_.System<sky::Input>().SetScreen(screen_.width, screen_.height, screen_.dpi);
}

SdlPlatform::~SdlPlatform() {
  // The pad has to be closed while its subsystem is still up.
  if (pad_) SDL_GameControllerClose(pad_);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlPlatform::Take(const ScriptAction& action) {
  queue_.Push(action);
}

ScriptScreen SdlPlatform::Screen() const {
  ScriptScreen screen;
  window_.DrawableSize(screen.width, screen.height);
  // The diagonal density of display 0, or 0 when SDL cannot tell it.
  if (SDL_GetDisplayDPI(0, &screen.dpi, nullptr, nullptr) != 0) screen.dpi = 0;
  return screen;
}

void SdlPlatform::UpdateScreen() {
  ScriptAction a = Device(Kind::Resize);
  a.screen = Screen();
  // Size and density must all match for the event to be dropped, so a density change alone still
  // reaches the game.
  if (a.screen.width == screen_.width && a.screen.height == screen_.height &&
      a.screen.dpi == screen_.dpi)
    return;
  screen_ = a.screen;
  Take(a);
}

// Only a finger going down passes `create`. A move or lift of a finger not in the map gives -1, as
// happens once a focus loss has cleared it. With fingers 0 and 1 down, lifting 0 frees that
// number, and the next touch gets 0 again.
int SdlPlatform::FingerIndex(std::int64_t fingerId, bool create) {
  auto it = fingers_.find(fingerId);
  if (it != fingers_.end()) return it->second;
  if (!create) return -1;
  // The lowest free index, so finger ids stay small and are reused as on a phone.
  auto taken = [&](int i) {
    for (const auto& [_, used] : fingers_)
      if (used == i) return true;
    return false;
  };
  int index = 0;
  while (taken(index)) ++index;
  fingers_[fingerId] = index;
  return index;
}

// The drawable's height, not the input's: a resize reaches the input only at the next frame.
sky::Vec2 SdlPlatform::WindowScale::ToScreen(float x, float y) const {
  // Scales to drawable pixels, then flips Y. In a 540x960 window with a 1080x1920 drawable, (100,
  // 200) becomes (200, 1920 - 400) = (200, 1520). The max keeps a window of zero size from
  // dividing by zero.
  return {x * float(pixelWidth) / float(std::max(windowWidth, 1)),
          float(pixelHeight) - y * float(pixelHeight) / float(std::max(windowHeight, 1))};
}

void SdlPlatform::Pump(int waitMs) {
  WindowScale scale;
  window_.WindowSize(scale.windowWidth, scale.windowHeight);
  window_.DrawableSize(scale.pixelWidth, scale.pixelHeight);
  SDL_Event e;
  bool first = true;
  while (first && waitMs > 0 ? SDL_WaitEventTimeout(&e, waitMs) : SDL_PollEvent(&e)) {
    first = false;
    Handle(e, scale);
  }
  FlushPadAxes();
  SetIconOnceDrawn();
}

// Where the drawing runs at its first use (no threads), it waits until the first frame is shown.
void SdlPlatform::SetIconOnceDrawn() {
  if (!icon_.valid()) return;
  const std::future_status drawn = icon_.wait_for(std::chrono::seconds(0));
  if (drawn == std::future_status::timeout ||
      (drawn == std::future_status::deferred && engine_.Time().frameCount == 0))
    return;
  SetIcon(window_.Handle(), icon_.get());
}

void SdlPlatform::Handle(const SDL_Event& e, const WindowScale& scale) {
  switch (e.type) {
    case SDL_QUIT:
      closeRequested_ = true;
      break;
    case SDL_WINDOWEVENT:
      HandleWindow(e.window);
      break;
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      const sky::Vec2 at = scale.ToScreen(float(e.motion.x), float(e.motion.y));
      // Hovering only tints buttons: a move with the button up is fed but not recorded.
      queue_.Push(Pointer(Kind::MouseMove, at), mouseDown_);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
        Take(Pointer(mouseDown_ ? Kind::MouseDown : Kind::MouseUp,
                     scale.ToScreen(float(e.button.x), float(e.button.y))));
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      HandleTouch(e.tfinger, scale);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) break;
      // The desktop's fullscreen keys are the window's, never the game's (Return is "start").
      if (IsFullscreenKey(e.key.keysym)) {
        if (e.type == SDL_KEYDOWN) ToggleFullscreen();
        break;
      }
      if (sky::Key key = KeyOf(e.key.keysym.sym); key != sky::Key::Unknown) {
        ScriptAction a = Device(e.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp);
        a.key = key;
        Take(a);
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      HandlePadDevice(e);
      break;
    case SDL_CONTROLLERAXISMOTION:
      HandlePadAxis(e.caxis);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      ScriptAction a = Device(e.type == SDL_CONTROLLERBUTTONDOWN ? Kind::PadDown : Kind::PadUp);
      if (ButtonOf(e.cbutton.button, a.button)) Take(a);
      break;
    }
    default:
      break;
  }
}

sky::WindowPlacement SdlPlatform::Placement() const {
  sky::WindowPlacement placement = windowed_;
  placement.fullscreen = (SDL_GetWindowFlags(window_.Handle()) & SDL_WINDOW_FULLSCREEN) != 0;
  return placement;
}

void SdlPlatform::StartedAt(const sky::WindowPlacement& placement) {
  if (SDL_GetWindowFlags(window_.Handle()) & SDL_WINDOW_FULLSCREEN) windowed_ = placement;
}

// Outside fullscreen, the window's own size and position; fullscreen ones are the display's.
void SdlPlatform::TrackPlacement() {
  SDL_Window* window = window_.Handle();
  const Uint32 flags = SDL_GetWindowFlags(window);
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
  SDL_GetWindowSize(window, &windowed_.width, &windowed_.height);
  SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
  windowed_.positioned = true;
}

void SdlPlatform::ToggleFullscreen() {
  SDL_Window* window = window_.Handle();
  const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  if (SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    sky::Log::Warning(std::string("Fullscreen: ") + SDL_GetError());
    return;
  }
  // Without a window manager nothing puts the window back where it was: it would stay at the
  // display's size, and that would be kept as its own.
  const sky::WindowPlacement back = windowed_;
  if (!fullscreen || back.width <= 0 || back.height <= 0) return;
  SDL_SetWindowSize(window, back.width, back.height);
  if (back.positioned) SDL_SetWindowPosition(window, back.x, back.y);
}

void SdlPlatform::HandleWindow(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      UpdateScreen();
      TrackPlacement();
      break;
    case SDL_WINDOWEVENT_MOVED:
      TrackPlacement();
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      minimised_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
      minimised_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      Take(Device(Kind::FocusLost));  // lets go of everything held
      fingers_.clear();
      mouseDown_ = false;
      ForgetPadAxes();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      Take(Device(Kind::FocusGained));
      break;
    default:
      break;
  }
}

void SdlPlatform::HandleTouch(const SDL_TouchFingerEvent& e, const WindowScale& scale) {
  const bool down = e.type == SDL_FINGERDOWN;
  const int finger = FingerIndex(e.fingerId, down);
  if (finger < 0) return;
  const Kind kind = down                     ? Kind::TouchDown
                    : e.type == SDL_FINGERUP ? Kind::TouchUp
                                             : Kind::TouchMove;
  // SDL gives touch positions as fractions of the window, so they are first made window
  // coordinates: 0.5 across a 540 wide window is 270. The finger is erased only afterwards, since
  // its TouchUp still needs the number.
  Take(Pointer(kind, scale.ToScreen(e.x * scale.windowWidth, e.y * scale.windowHeight), finger));
  if (e.type == SDL_FINGERUP) fingers_.erase(e.fingerId);
}

void SdlPlatform::HandlePadDevice(const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    // One pad at a time: while one is open, further pads are ignored.
    if (pad_) return;
    pad_ = SDL_GameControllerOpen(e.cdevice.which);
    if (pad_) Take(Device(Kind::PadConnect));
  } else if (pad_ &&
             e.cdevice.which == SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_))) {
    SDL_GameControllerClose(pad_);
    pad_ = nullptr;
    ForgetPadAxes();  // the input lets go of the pad's axes
    Take(Device(Kind::PadDisconnect));
  }
}

void SdlPlatform::HandlePadAxis(const SDL_ControllerAxisEvent& e) {
  // The raw range is -32768 to 32767, so the lowest value would give slightly less than -1.
  // Clamping makes it exactly -1, which FlushPadAxes recognises as an end.
  const float v = std::max(-1.0f, e.value / 32767.0f);
  using A = sky::GamepadAxis;
  auto latest = [&](A axis, float value) { pumpAxes_[static_cast<std::size_t>(axis)] = value; };
  switch (e.axis) {
    // SDL's stick Y grows downwards; the host's axes point up.
    case SDL_CONTROLLER_AXIS_LEFTX:
      latest(A::LeftX, v);
      break;
    case SDL_CONTROLLER_AXIS_LEFTY:
      latest(A::LeftY, -v);
      break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      latest(A::RightX, v);
      break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      latest(A::RightY, -v);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      latest(A::LeftTrigger, v);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      latest(A::RightTrigger, v);
      break;
    default:
      break;
  }
}

// The input keeps only the last value of an axis fed before a frame, so each axis is fed (and
// recorded) at most once a pump.
void SdlPlatform::FlushPadAxes() {
  for (std::size_t i = 0; i < kAxes; ++i) {
    if (!pumpAxes_[i]) continue;
    const float v = *pumpAxes_[i];
    pumpAxes_[i].reset();
    // Rest and the ends skip the step test, so a stick let go from 0.005 still reaches 0.
    // Otherwise, after 0.50 was fed, 0.505 is held back and 0.52 goes out. The comparison is with
    // the value last fed, not last seen, so a slow drift gets through once it adds up.
    const bool settled = v == 0 || std::abs(v) == 1;
    if (v == fedAxes_[i] || (!settled && std::abs(v - fedAxes_[i]) < kAxisStep)) continue;
    fedAxes_[i] = v;
    ScriptAction a = Device(Kind::PadAxis);
    a.axis = static_cast<sky::GamepadAxis>(i);
    a.value = v;
    Take(a);
  }
}

void SdlPlatform::ForgetPadAxes() {
  // Zero is the value the game now holds, so a stick still pushed is fed again at its next event;
  // values noted but not yet flushed are dropped.
  fedAxes_.fill(0);
  for (auto& axis : pumpAxes_) axis.reset();
}

}  // namespace skyramp
