#pragma once
// Plays haptic feedback through the device's haptics package when both the managers hub and
// the player (the stored vibration setting) allow it.
#include "engine/core/Component.h"
#include "engine/platform/Haptics.h"

// The haptics package's effect types, by number.
using HapticTypes = sky::HapticKind;

// The older seven-value type (same meanings as 0 to 6 above).
enum class LegacyHapticTypes : int {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
};

class HapticManager : public sky::Component {
 public:
  void Haptic(HapticTypes i_Haptic, bool defaultToRegularVibrate,
              bool allowVibrationOnLegacyDevices);
  // Legacy. Just a wrapper for older projects.
  [[deprecated("Legacy. Just a wrapper for older projects.")]] void Haptic(
      LegacyHapticTypes i_Haptic);
  // Vibrates the device once, without any check.
  void DummyFunction();

  // Number 0 to 6 keeps its meaning; anything else becomes Success.
  static HapticTypes FromLegacy(LegacyHapticTypes type);
};
