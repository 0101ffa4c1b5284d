#pragma once
// A window's device input as script actions: keys, mouse, touches, the gamepad, focus and the
// screen size. The SDL platform and a played script both apply them here, so a recording of a
// window run feeds its replay exactly what the devices fed the game.
#include "app/InputScript.h"

namespace sky {
class Engine;
}

namespace skyramp {

class ControlKeys;

bool IsDeviceAction(ScriptAction::Kind kind);
// Feeds the action to the input (keys and pad buttons through the control bindings when `keys`
// is given). Not a device action: nothing happens. False when a bound key or pad button went
// down with its control not on screen (ControlKeys::OnKey).
bool ApplyDeviceAction(sky::Engine& engine, ControlKeys* keys, const ScriptAction& action);

}  // namespace skyramp
