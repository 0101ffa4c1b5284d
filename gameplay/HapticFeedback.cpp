/*
 * Turns game moments into haptics along two paths: button presses and level completion arrive as
 * events, while the parachute and the landing are found by polling the car in OnTick. Both paths
 * end in Play, which picks the manager. OnEnable and OnDisable must stay paired, since the events
 * call back into this component.
 */
#include "gameplay/HapticFeedback.h"

#include "engine/assets/Fields.h"
#include "engine/ui/Button.h"
#include "framework/GameManagerBase.h"
#include "framework/Managers.h"
#include "gameplay/PlayerController.h"

SKY_REGISTER_COMPONENT(HapticFeedback);
SKY_FIELDS(HapticFeedback, field("m_Haptics", &HapticFeedback::m_Haptics));

void HapticFeedback::OnEnable() {
  // The handle is kept because OnDisable needs it to remove this lambda.
  m_PressConnection =
      sky::Button::OnAnyPressed.Add([this](sky::Button& button) { OnButtonPressed(button); });
  GameManagerBase::OnLevelCompleted.Add(this, &HapticFeedback::OnLevelCompleted);
}

void HapticFeedback::OnDisable() {
  sky::Button::OnAnyPressed.Remove(m_PressConnection);
  GameManagerBase::OnLevelCompleted.Remove(this, &HapticFeedback::OnLevelCompleted);
}

// The car's moments are read from its state, so the car itself knows nothing of haptics.
void HapticFeedback::OnTick() {
  const PlayerController* car = PlayerController::Instance();
  if (!car) return;
  // Compares with the previous tick, so a flag that stays true plays once and not on every frame.
  if (car->IsParachuteOpen && !m_WasParachuteOpen) Play(kParachuteOpen);
  if (car->isGroundTouch && !m_WasGrounded) Play(kLanding);
  m_WasParachuteOpen = car->IsParachuteOpen;
  m_WasGrounded = car->isGroundTouch;
}

void HapticFeedback::OnButtonPressed(sky::Button& button) {
  // Only buttons of this scene's engine (tests run several engines in one process).
  if (&button.Object().Owner() == &Object().Owner()) Play(kButtonPress);
}

void HapticFeedback::OnLevelCompleted() {
  Play(kLevelComplete);
}

void HapticFeedback::Play(HapticTypes type) {
  // With neither a set manager nor one from the hub, the request is dropped.
  HapticManager* haptics = m_Haptics.Get();
  if (!haptics) {
    Managers* hub = Managers::Instance();
    haptics = hub ? hub->HapticManager.Get() : nullptr;
  }
  if (haptics)
    haptics->Haptic(type, /*defaultToRegularVibrate=*/false,
                    /*allowVibrationOnLegacyDevices=*/true);
}
