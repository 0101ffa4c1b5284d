/*
 * Runs the offer to continue a failed level. Each enabling restarts the countdown circle and the
 * delay before the "no thanks" button appears. GameOver ends the level, reached when the circle
 * runs out or through that button; ReviveSuccess lets it go on. Both clear m_CanClickButtons, stop
 * the countdown and close the screen.
 */
#include "ui/Screen_LevelFailedwithRevive.h"

#include "engine/assets/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "framework/GameConfig.h"
#include "framework/GameManager.h"
#include "util/ExtensionMethods.h"

SKY_REGISTER_COMPONENT(Screen_LevelFailedwithRevive);
SKY_FIELDS(Screen_LevelFailedwithRevive, inherit<MenuScreenBase>(),
           field("m_RVCircle", &Screen_LevelFailedwithRevive::m_RVCircle),
           field("m_Revive", &Screen_LevelFailedwithRevive::m_Revive),
           field("m_NoThanks", &Screen_LevelFailedwithRevive::m_NoThanks),
           method("OnReviveRvButton", &Screen_LevelFailedwithRevive::OnReviveRvButton),
           method("OnNoThanksButtons", &Screen_LevelFailedwithRevive::OnNoThanksButtons),
           method("GameOver", &Screen_LevelFailedwithRevive::GameOver),
           method("ReviveSuccess", &Screen_LevelFailedwithRevive::ReviveSuccess),
           method("ReviveFailed", &Screen_LevelFailedwithRevive::ReviveFailed),
           designStep(&Screen_LevelFailedwithRevive::SetRefs));

void Screen_LevelFailedwithRevive::OnEnable() {
  MenuScreenBase::OnEnable();
  // A reopen starts afresh: the earlier countdown and "no thanks" delay must not run on.
  m_CircleTween.Kill(false);
  m_ShowNoThanks.Kill(false);
  const GameConfig* config = GameConfig::Instance();
  // With no config instance the two delays are those of a default-constructed MenuVariablesEditor.
  const MenuVariablesEditor menus = config ? config->Menus : MenuVariablesEditor{};
  if (m_Revive) m_Revive->OnClick.Add(this, &Screen_LevelFailedwithRevive::OnReviveRvButton);
  if (m_NoThanks) {
    m_NoThanks->OnClick.Add(this, &Screen_LevelFailedwithRevive::OnNoThanksButtons);
    sky::SceneObject& noThanks = m_NoThanks->Object();
    noThanks.SetActive(false);
    // The button is the target, so the call goes with it if the scene is unloaded.
    m_ShowNoThanks = sky::Tweens::DelayedCall(
                         menus.TimeToShowNoThanks, [&noThanks] { noThanks.SetActive(true); },
                         /*realTime=*/true)
                         .SetTarget(noThanks);
  }
  if (sky::Image* circle = m_RVCircle.Get()) {
    // Refilled before the tween is made, since the tween runs from the value its getter reads.
    // Linear easing empties it evenly: halfway through TimeToAllowRevive it stands at 0.5.
    circle->fillAmount = 1;
    m_CircleTween = sky::Tweens::To([circle] { return circle->fillAmount; },
                                    [circle](float f) { circle->fillAmount = f; }, 0.0f,
                                    menus.TimeToAllowRevive)
                        .SetEase(sky::Ease::Linear)
                        .SetTarget(*circle)
                        .OnComplete([this] { GameOver(); });
  }
  m_CanClickButtons = true;
}

void Screen_LevelFailedwithRevive::OnDisable() {
  MenuScreenBase::OnDisable();
  // OnEnable adds the handlers again at each opening; left in place, they would run twice per
  // click after a reopen. Listeners added from elsewhere go too.
  if (m_Revive) m_Revive->OnClick.RemoveAllListeners();
  if (m_NoThanks) m_NoThanks->OnClick.RemoveAllListeners();
}

void Screen_LevelFailedwithRevive::OnNoThanksButtons() {
  // Lets one click through: a second one before the screen is gone must not end the level again.
  if (!m_CanClickButtons) return;
  m_CanClickButtons = false;
  GameOver();
}

void Screen_LevelFailedwithRevive::GameOver() {
  // The countdown's completion comes here without passing the button handler, so the flag is
  // cleared here too and a click after the time ran out does nothing.
  m_CanClickButtons = false;
  GameManager::Instance()->GameOver(/*i_ForceNoContinue=*/true);
  m_CircleTween.Kill(false);
  Close();
}

void Screen_LevelFailedwithRevive::ReviveSuccess() {
  m_CanClickButtons = false;
  // Stopped before the level goes on; a countdown still running would reach GameOver and end the
  // continued level.
  m_CircleTween.Kill(false);
  GameManager::Instance()->LevelContinue();
  Close();
}

void Screen_LevelFailedwithRevive::ReviveFailed() {
  m_CircleTween.Play();
}

void Screen_LevelFailedwithRevive::SetRefs() {
  sky::SceneObject* self = &Object();
  m_RVCircle = ExtensionMethods::FindDeepChild<sky::Image>(self, "RV Circle");
  m_Revive = ExtensionMethods::FindDeepChild<ExtendedButton>(self, "Revive Button");
  m_NoThanks = ExtensionMethods::FindDeepChild<sky::Button>(self, "No Thanks Button");
}
