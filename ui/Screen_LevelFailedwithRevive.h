#pragma once
// Shown when a level is failed with a continue left: a circle runs down for TimeToAllowRevive
// seconds of game time and then ends the level; "No Thanks Button" appears after
// TimeToShowNoThanks seconds of real time and ends it at once.
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/ExtendedButton.h"
#include "framework/MenuScreenBase.h"

class Screen_LevelFailedwithRevive : public MenuScreenBase {
 public:
  sky::Ref<sky::Image> m_RVCircle;
  sky::Ref<ExtendedButton> m_Revive;
  sky::Ref<sky::Button> m_NoThanks;
  sky::Tween m_CircleTween;

  void OnEnable() override;
  void OnDisable() override;

  void OnReviveRvButton() {}
  void OnNoThanksButtons();
  void GameOver();
  void ReviveSuccess();
  // Resumes the countdown.
  void ReviveFailed();
  void SetRefs();

  bool CanClickButtons() const { return m_CanClickButtons; }

 private:
  bool m_CanClickButtons = false;
  sky::Tween m_ShowNoThanks;
};
