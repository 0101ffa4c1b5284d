/*
 * Translates one ScriptAction into the matching call on sky::Input or PlatformSystem.
 * ApplyDeviceAction switches on the action's kind; keys and pad buttons go through ControlKeys
 * when one is passed and straight to the input otherwise. Only the ControlKeys route can return
 * false.
 */
#include "app/DeviceActions.h"

#include "app/ControlKeys.h"
#include "engine/core/Engine.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/ui/Input.h"

namespace skyramp {

using Kind = ScriptAction::Kind;
using Phase = sky::PointerSample::Kind;

// Relies on the order of the Kind enum: a device kind must be declared at or after KeyDown, and
// other kinds before it.
bool IsDeviceAction(Kind kind) {
  return kind >= Kind::KeyDown;
}

bool ApplyDeviceAction(sky::Engine& engine, ControlKeys* keys, const ScriptAction& a) {
  sky::Input& input = engine.System<sky::Input>();
  switch (a.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp:
      // OnKey feeds the raw key to the input itself, so this returns at once; going on to FeedKey
      // would deliver the key twice.
      if (keys) return keys->OnKey(engine, a.key, a.kind == Kind::KeyDown);
      input.FeedKey(a.key, a.kind == Kind::KeyDown);
      return true;
    case Kind::MouseDown:
    case Kind::MouseUp:
      input.FeedMouseButton(a.kind == Kind::MouseDown, a.position);
      return true;
    case Kind::MouseMove:
      input.FeedMouseMove(a.position);
      return true;
    case Kind::TouchDown:
      input.FeedTouch(a.finger, Phase::Down, a.position);
      return true;
    case Kind::TouchMove:
      input.FeedTouch(a.finger, Phase::Move, a.position);
      return true;
    case Kind::TouchUp:
      input.FeedTouch(a.finger, Phase::Up, a.position);
      return true;
    case Kind::PadDown:
    case Kind::PadUp:
      if (keys) return keys->OnGamepadButton(engine, a.button, a.kind == Kind::PadDown);
      input.FeedGamepadButton(a.button, a.kind == Kind::PadDown);
      return true;
    case Kind::PadAxis:
      input.FeedGamepadAxis(a.axis, a.value);
      return true;
    case Kind::PadConnect:
    case Kind::PadDisconnect:
      input.SetGamepadConnected(a.kind == Kind::PadConnect);
      return true;
    case Kind::FocusLost:
      // Nothing stays held while the window is away, on screen or off.
      if (keys) keys->ReleaseAll(engine);
      input.Clear();
      engine.System<sky::PlatformSystem>().SetFocused(false);
      return true;
    case Kind::FocusGained:
      engine.System<sky::PlatformSystem>().SetFocused(true);
      return true;
    case Kind::Resize:
      input.SetScreen(a.screen.width, a.screen.height, a.screen.dpi);
      return true;
    // Kinds that are not handled above also give true: the result means that no bound control was
    // missed, not that something was fed.
    default:
      return true;
  }
}

}  // namespace skyramp
