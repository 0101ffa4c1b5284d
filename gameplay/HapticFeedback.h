#pragma once
// Short haptics for the moments a player feels: every button press, the parachute opening, the
// landing and a completed level. They go through the haptic manager, so the hub's switch and
// the player's vibration setting decide whether anything plays.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "framework/HapticManager.h"

namespace sky {
class Button;
}

class HapticFeedback : public sky::Component {
 public:
  // Designer-set; the hub's haptic manager when not set.
  sky::Ref<HapticManager> m_Haptics;

  static constexpr HapticTypes kButtonPress = HapticTypes::Selection;
  static constexpr HapticTypes kParachuteOpen = HapticTypes::SoftImpact;
  static constexpr HapticTypes kLanding = HapticTypes::MediumImpact;
  static constexpr HapticTypes kLevelComplete = HapticTypes::Success;

  void OnEnable() override;
  void OnTick() override;
  void OnDisable() override;

 private:
  void Play(HapticTypes type);
  void OnButtonPressed(sky::Button& button);
  void OnLevelCompleted();

  sky::Connection m_PressConnection = 0;
  bool m_WasParachuteOpen = false;
  bool m_WasGrounded = false;
};
