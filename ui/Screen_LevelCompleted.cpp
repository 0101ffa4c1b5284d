/*
 * Ends a level-complete screen through OnAnimationFinished, which waits k_CloseDelay, closes the
 * screen and then reports the level as started. Disabling the screen also clears the click
 * listeners of both buttons.
 */
#include "ui/Screen_LevelCompleted.h"

#include "engine/assets/Fields.h"
#include "engine/tween/Tweens.h"
#include "framework/GameManager.h"

SKY_REGISTER_COMPONENT(Screen_LevelCompleted);
SKY_FIELDS(Screen_LevelCompleted, inherit<MenuScreenBase>(),
           field("m_ClaimRV", &Screen_LevelCompleted::m_ClaimRV),
           field("m_NoThanks", &Screen_LevelCompleted::m_NoThanks),
           method("OnAnimationFinished", &Screen_LevelCompleted::OnAnimationFinished),
           method("OnNoThanksButtons", &Screen_LevelCompleted::OnNoThanksButtons),
           method("ClaimReward", &Screen_LevelCompleted::ClaimReward),
           method("OnClaimRVButton", &Screen_LevelCompleted::OnClaimRVButton));

void Screen_LevelCompleted::OnEnable() {
  MenuScreenBase::OnEnable();
}

void Screen_LevelCompleted::OnDisable() {
  MenuScreenBase::OnDisable();
  // This drops every listener on the button, including ones added by other code.
  if (m_ClaimRV) m_ClaimRV->OnClick.RemoveAllListeners();
  if (m_NoThanks) m_NoThanks->OnClick.RemoveAllListeners();
}

void Screen_LevelCompleted::OnAnimationFinished() {
  // Cleared when the call is scheduled, so CanClickButtons() is already false during the wait.
  m_CanClickButtons = false;
  // The screen is the target: a scene load inside the delay drops the call.
  sky::Tweens::DelayedCall(
      k_CloseDelay,
      [this] {
        // Runs half a second later by real time, so a paused or slowed game clock does not hold it
        // back. The close is requested before the level starts.
        Close();
        GameManager::Instance()->LevelStarted();
      },
      /*realTime=*/true)
      .SetTarget(*this);
}

void Screen_LevelCompleted::OnNoThanksButtons() {
  if (!m_CanClickButtons) return;
  m_CanClickButtons = false;
  OnAnimationFinished();
}

void Screen_LevelCompleted::ClaimReward() {
  m_CanClickButtons = false;
}
