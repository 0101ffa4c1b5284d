/*
 * Plays haptic requests as game controller rumble. Play() looks up a pad through Controller(),
 * which keeps one open between calls, and turns the effect kind into motor strengths and a
 * duration. If no pad rumbles, the request either falls back to Vibrate() or is only logged.
 */
#include "engine/platform/Haptics.h"

#include <SDL.h>

#include <cstdint>

#include "engine/core/Log.h"

namespace sky {
namespace {

// Strengths of the low- and high-frequency motors, from 0 to 0xFFFF, and the duration in
// milliseconds.
struct Rumble {
  std::uint16_t low, high;
  std::uint32_t ms;
};

// Rough controller equivalents of the phone effects: light ones short and high, heavy ones
// long and low.
Rumble RumbleOf(HapticKind kind) {
  switch (kind) {
    case HapticKind::Selection:
      return {0x0000, 0x3000, 20};
    case HapticKind::Success:
      return {0x4000, 0x8000, 120};
    case HapticKind::Warning:
      return {0x6000, 0x6000, 160};
    case HapticKind::Failure:
      return {0x9000, 0x6000, 250};
    case HapticKind::LightImpact:
      return {0x2000, 0x5000, 40};
    case HapticKind::MediumImpact:
      return {0x6000, 0x6000, 60};
    case HapticKind::HeavyImpact:
      return {0xC000, 0x8000, 90};
    case HapticKind::RigidImpact:
      return {0x4000, 0xC000, 30};
    case HapticKind::SoftImpact:
      return {0x8000, 0x2000, 80};
    case HapticKind::None:
      break;
  }
  return {0, 0, 0};
}

}  // namespace

const char* HapticKindName(HapticKind kind) {
  switch (kind) {
    case HapticKind::Selection:
      return "selection";
    case HapticKind::Success:
      return "success";
    case HapticKind::Warning:
      return "warning";
    case HapticKind::Failure:
      return "failure";
    case HapticKind::LightImpact:
      return "light impact";
    case HapticKind::MediumImpact:
      return "medium impact";
    case HapticKind::HeavyImpact:
      return "heavy impact";
    case HapticKind::RigidImpact:
      return "rigid impact";
    case HapticKind::SoftImpact:
      return "soft impact";
    case HapticKind::None:
      return "none";
  }
  return "none";
}

SdlHaptics::~SdlHaptics() {
  if (controller_) SDL_GameControllerClose(controller_);
}

SDL_GameController* SdlHaptics::Controller(int index) {
  // Without the controller subsystem (headless, tests) there is never a pad.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return nullptr;
  // The open pad is reused only for the same requested index and while still attached; otherwise
  // it is closed and the search starts again.
  if (controller_ && index == controllerIndex_ && SDL_GameControllerGetAttached(controller_))
    return controller_;
  if (controller_) {
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
  }
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    // A negative index accepts the first joystick that SDL knows as a game controller.
    if (!SDL_IsGameController(i) || (index >= 0 && i != index)) continue;
    controller_ = SDL_GameControllerOpen(i);
    // Keeps the index asked for, not the one found: if -1 opens pad 2, the next request for -1
    // still matches.
    controllerIndex_ = index;
    return controller_;
  }
  return nullptr;
}

void SdlHaptics::Play(const HapticRequest& request) {
  if (request.kind == HapticKind::None) return;
  const char* name = HapticKindName(request.kind);
  if (request.controllerRumble) {
    if (SDL_GameController* pad = Controller(request.controller)) {
      const Rumble r = RumbleOf(request.kind);
      SDL_GameControllerRumble(pad, r.low, r.high, r.ms);
      return;
    }
  }
  // Reached when rumble wasn't requested or the requested pad wasn't found; Vibrate() then takes
  // any pad.
  if (request.fallbackToVibrate) {
    Vibrate();
    return;
  }
  Log::Debug(std::string("Haptic '") + name + "' not played: no game controller.");
}

void SdlHaptics::Vibrate() {
  if (SDL_GameController* pad = Controller(-1)) {
    // Both motors at full strength for 400 ms, longer than any effect in RumbleOf().
    SDL_GameControllerRumble(pad, 0xFFFF, 0xFFFF, 400);
    return;
  }
  Log::Debug("Vibration not played: no game controller.");
}

}  // namespace sky
