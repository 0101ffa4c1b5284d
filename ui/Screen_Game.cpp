/*
 * Connects the home button of the in-play overlay to closing the screen and resetting the game.
 */
#include "ui/Screen_Game.h"

#include "engine/assets/Fields.h"
#include "framework/GameManager.h"
#include "util/ExtensionMethods.h"

SKY_REGISTER_COMPONENT(Screen_Game);
SKY_FIELDS(Screen_Game, inherit<MenuScreenBase>(),
           field("m_HomeButton", &Screen_Game::m_HomeButton),
           method("OnClickHome", &Screen_Game::OnClickHome), designStep(&Screen_Game::SetRefs));

void Screen_Game::OnFirstTick() {
  MenuScreenBase::OnFirstTick();
  // Added once on the first tick, so reopening the screen does not add a second listener.
  if (m_HomeButton) m_HomeButton->OnClick.Add(this, &Screen_Game::OnClickHome);
}

void Screen_Game::OnClickHome() {
  Close();
  GameManager::Instance()->ResetGame();
}

void Screen_Game::SetRefs() {
  // Found by child name, so renaming "Home" means changing this string too.
  m_HomeButton = ExtensionMethods::FindDeepChild<sky::Button>(&Object(), "Home");
}
