#include "app/SdlPlatform.h"

#include "app/InputRecorder.h"

#include <SDL.h>

#include "app/ControlKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/render/GlWindow.h"
#include "engine/ui/Input.h"

namespace skyramp {
namespace {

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

}  // namespace

SdlPlatform::SdlPlatform(sky::Engine& engine, sky::GlWindow& window, ControlKeys& keys)
    : engine_(engine), window_(window), keys_(keys) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    sky::Log::Warning(std::string("No gamepad support: ") + SDL_GetError());
  UpdateScreen();
}

SdlPlatform::~SdlPlatform() {
  if (pad_) SDL_GameControllerClose(pad_);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlPlatform::UpdateScreen() {
  int w = 0, h = 0;
  window_.DrawableSize(w, h);
  float dpi = 0;
  if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) != 0) dpi = 0;
  engine_.System<sky::Input>().SetScreen(w, h, dpi);
}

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

sky::Vec2 SdlPlatform::WindowScale::ToScreen(const sky::Input& input, float x, float y) const {
  return input.ScreenFromWindow({x * float(pixelWidth) / float(std::max(windowWidth, 1)),
                                 y * float(pixelHeight) / float(std::max(windowHeight, 1))});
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
}

void SdlPlatform::Handle(const SDL_Event& e, const WindowScale& scale) {
  sky::Input& input = engine_.System<sky::Input>();
  switch (e.type) {
    case SDL_QUIT:
      closeRequested_ = true;
      break;
    case SDL_WINDOWEVENT:
      HandleWindow(e.window);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        input.FeedMouseMove(scale.ToScreen(input, float(e.motion.x), float(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        input.FeedMouseButton(e.type == SDL_MOUSEBUTTONDOWN,
                              scale.ToScreen(input, float(e.button.x), float(e.button.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      HandleTouch(e.tfinger, scale);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) break;
      if (sky::Key key = KeyOf(e.key.keysym.sym); key != sky::Key::Unknown) {
        if (auto* recorder = engine_.FindSystem<InputRecorder>())
          recorder->Key(key, e.type == SDL_KEYDOWN);
        keys_.OnKey(engine_, key, e.type == SDL_KEYDOWN);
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
      sky::GamepadButton button;
      if (ButtonOf(e.cbutton.button, button))
        keys_.OnGamepadButton(engine_, button, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    default:
      break;
  }
}

void SdlPlatform::HandleWindow(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      UpdateScreen();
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
      keys_.ReleaseAll(engine_);
      engine_.System<sky::Input>().Clear();
      fingers_.clear();
      engine_.System<sky::PlatformSystem>().SetFocused(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      engine_.System<sky::PlatformSystem>().SetFocused(true);
      break;
    default:
      break;
  }
}

void SdlPlatform::HandleTouch(const SDL_TouchFingerEvent& e, const WindowScale& scale) {
  const bool down = e.type == SDL_FINGERDOWN;
  const int finger = FingerIndex(e.fingerId, down);
  if (finger < 0) return;
  const auto kind = down                     ? sky::PointerSample::Kind::Down
                    : e.type == SDL_FINGERUP ? sky::PointerSample::Kind::Up
                                             : sky::PointerSample::Kind::Move;
  sky::Input& input = engine_.System<sky::Input>();
  input.FeedTouch(finger, kind,
                  scale.ToScreen(input, e.x * scale.windowWidth, e.y * scale.windowHeight));
  if (e.type == SDL_FINGERUP) fingers_.erase(e.fingerId);
}

void SdlPlatform::HandlePadDevice(const SDL_Event& e) {
  sky::Input& input = engine_.System<sky::Input>();
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    if (!pad_) {
      pad_ = SDL_GameControllerOpen(e.cdevice.which);
      if (pad_) input.SetGamepadConnected(true);
    }
  } else if (pad_ &&
             e.cdevice.which == SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_))) {
    SDL_GameControllerClose(pad_);
    pad_ = nullptr;
    input.SetGamepadConnected(false);
  }
}

void SdlPlatform::HandlePadAxis(const SDL_ControllerAxisEvent& e) {
  const float v = std::max(-1.0f, e.value / 32767.0f);
  using A = sky::GamepadAxis;
  sky::Input& input = engine_.System<sky::Input>();
  switch (e.axis) {
    // SDL's stick Y grows downwards; the host's axes point up.
    case SDL_CONTROLLER_AXIS_LEFTX:
      input.FeedGamepadAxis(A::LeftX, v);
      break;
    case SDL_CONTROLLER_AXIS_LEFTY:
      input.FeedGamepadAxis(A::LeftY, -v);
      break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      input.FeedGamepadAxis(A::RightX, v);
      break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      input.FeedGamepadAxis(A::RightY, -v);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      input.FeedGamepadAxis(A::LeftTrigger, v);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      input.FeedGamepadAxis(A::RightTrigger, v);
      break;
    default:
      break;
  }
}

}  // namespace skyramp
