/*
 * Turns a requested effect into a platform haptic request once the hub's switch and the player's
 * vibration setting both allow it. The older effect type is converted by number and then passes
 * the same checks.
 */
#include "framework/HapticManager.h"

#include "engine/platform/PlatformSystem.h"
#include "framework/Managers.h"
#include "framework/StorageManager.h"

SKY_REGISTER_COMPONENT(HapticManager);

void HapticManager::Haptic(HapticTypes i_Haptic, bool defaultToRegularVibrate,
                           bool allowVibrationOnLegacyDevices) {
  Managers* hub = Managers::Instance();
  if (!hub || !hub->IsHapticEnabled) return;
  if (!StorageManager::Instance()->GetIsVibrationOn()) return;
  sky::HapticRequest request;
  request.kind = i_Haptic;
  request.fallbackToVibrate = defaultToRegularVibrate;
  request.controllerRumble = allowVibrationOnLegacyDevices;
  request.controller = -1;
  sky::Platform::Haptics().Play(request);
}

void HapticManager::Haptic(LegacyHapticTypes i_Haptic) {
  Haptic(FromLegacy(i_Haptic), false, true);
}

void HapticManager::DummyFunction() {
  sky::Platform::Haptics().Vibrate();
}

HapticTypes HapticManager::FromLegacy(LegacyHapticTypes type) {
  // An enum variable can hold a number that has no name, such as -1 or 7, so the range is tested
  // before the cast.
  const int number = static_cast<int>(type);
  return number >= 0 && number <= 6 ? static_cast<HapticTypes>(number) : HapticTypes::Success;
}
