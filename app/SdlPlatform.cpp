#include "app/SdlPlatform.h"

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

void SdlPlatform::Pump(int waitMs) {
  sky::Input& input = engine_.System<sky::Input>();
  int winW = 1, winH = 1, pixW = 1, pixH = 1;
  window_.WindowSize(winW, winH);
  window_.DrawableSize(pixW, pixH);
  // Window coordinates to drawable pixels (they differ on high-density screens).
  auto toScreen = [&](float x, float y) {
    return input.ScreenFromWindow(
        {x * float(pixW) / float(std::max(winW, 1)), y * float(pixH) / float(std::max(winH, 1))});
  };
  SDL_Event e;
  bool first = true;
  while (first && waitMs > 0 ? SDL_WaitEventTimeout(&e, waitMs) : SDL_PollEvent(&e)) {
    first = false;
    switch (e.type) {
      case SDL_QUIT:
        closeRequested_ = true;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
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
            input.Clear();
            fingers_.clear();
            engine_.System<sky::PlatformSystem>().SetFocused(false);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine_.System<sky::PlatformSystem>().SetFocused(true);
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          input.FeedMouseMove(toScreen(float(e.motion.x), float(e.motion.y)));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          input.FeedMouseButton(e.type == SDL_MOUSEBUTTONDOWN,
                                toScreen(float(e.button.x), float(e.button.y)));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const bool down = e.type == SDL_FINGERDOWN;
        const int finger = FingerIndex(e.tfinger.fingerId, down);
        if (finger < 0) break;
        const auto kind = down                     ? sky::PointerSample::Kind::Down
                          : e.type == SDL_FINGERUP ? sky::PointerSample::Kind::Up
                                                   : sky::PointerSample::Kind::Move;
        input.FeedTouch(finger, kind, toScreen(e.tfinger.x * winW, e.tfinger.y * winH));
        if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (e.key.repeat) break;
        if (sky::Key key = KeyOf(e.key.keysym.sym); key != sky::Key::Unknown)
          keys_.OnKey(engine_, key, e.type == SDL_KEYDOWN);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        if (!pad_) {
          pad_ = SDL_GameControllerOpen(e.cdevice.which);
          if (pad_) input.SetGamepadConnected(true);
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (pad_ &&
            e.cdevice.which == SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_))) {
          SDL_GameControllerClose(pad_);
          pad_ = nullptr;
          input.SetGamepadConnected(false);
        }
        break;
      case SDL_CONTROLLERAXISMOTION: {
        const float v = std::max(-1.0f, e.caxis.value / 32767.0f);
        using A = sky::GamepadAxis;
        switch (e.caxis.axis) {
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
        break;
      }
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
}

}  // namespace skyramp
