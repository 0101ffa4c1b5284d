#pragma once
// A second level-complete screen with a reward claim and a decline; registered and authored,
// nothing opens it.
#include "engine/ui/Button.h"
#include "framework/ExtendedButton.h"
#include "framework/MenuScreenBase.h"

class Screen_LevelCompleted : public MenuScreenBase {
 public:
  static constexpr float k_CloseDelay = 0.5f;

  sky::Ref<ExtendedButton> m_ClaimRV;
  sky::Ref<sky::Button> m_NoThanks;

  void OnEnable() override;
  void OnDisable() override;

  // Closes after a short real-time delay and starts the level.
  void OnAnimationFinished();
  void OnNoThanksButtons();
  void ClaimReward();
  void OnClaimRVButton() {}
  void SetRefs() {}

  bool CanClickButtons() const { return m_CanClickButtons; }

 private:
  bool m_CanClickButtons = false;
};
