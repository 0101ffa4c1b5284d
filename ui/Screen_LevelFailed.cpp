/*
 * Offers a restart after a failed level: a tap resets the game and closes the screen. The tap
 * listener lives only while the screen is enabled.
 */
#include "ui/Screen_LevelFailed.h"

#include "engine/assets/Fields.h"
#include "framework/GameManager.h"
#include "util/ExtensionMethods.h"

SKY_REGISTER_COMPONENT(Screen_LevelFailed);
SKY_FIELDS(Screen_LevelFailed, inherit<MenuScreenBase>(),
           field("m_TapToRestart", &Screen_LevelFailed::m_TapToRestart),
           method("OnTapToRestart", &Screen_LevelFailed::OnTapToRestart),
           designStep(&Screen_LevelFailed::SetRefs));

void Screen_LevelFailed::OnEnable() {
  MenuScreenBase::OnEnable();
  if (m_TapToRestart) m_TapToRestart->OnClick.Add(this, &Screen_LevelFailed::OnTapToRestart);
}

void Screen_LevelFailed::OnDisable() {
  MenuScreenBase::OnDisable();
  // Balances the add in OnEnable; without it a screen opened twice would reset the game twice on
  // one tap.
  if (m_TapToRestart) m_TapToRestart->OnClick.RemoveAllListeners();
}

// The reset first: it may show this screen, and the close that follows hides it again.
void Screen_LevelFailed::OnTapToRestart() {
  GameManager::Instance()->ResetGame();
  Close();
}

void Screen_LevelFailed::SetRefs() {
  // The child's name is the only link to the button, so scene and string must change together.
  m_TapToRestart = ExtensionMethods::FindDeepChild<sky::Button>(&Object(), "Tap To Restart");
}
