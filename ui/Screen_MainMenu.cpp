/*
 * Starts play from a main menu: the play button closes the menu, opens the in-play overlay and
 * reports the level as started.
 */
#include "ui/Screen_MainMenu.h"

#include "engine/assets/Fields.h"
#include "framework/GameManager.h"
#include "framework/MenuManagerBase.h"
#include "util/ExtensionMethods.h"

SKY_REGISTER_COMPONENT(Screen_MainMenu);
SKY_FIELDS(Screen_MainMenu, inherit<MenuScreenBase>(),
           field("m_TapToPlay", &Screen_MainMenu::m_TapToPlay),
           method("OnTapToPlay", &Screen_MainMenu::OnTapToPlay));

void Screen_MainMenu::OnFirstTick() {
  MenuScreenBase::OnFirstTick();
  // Added once on the first tick, so opening the menu again does not stack listeners.
  ExtensionMethods::AddListener(m_TapToPlay.Get(), [this] { OnTapToPlay(); });
}

void Screen_MainMenu::Open() {
  MenuScreenBase::Open();
}

void Screen_MainMenu::OnTapToPlay() {
  Close();
  // Requested before LevelStarted, so the overlay's opening comes ahead of whatever the level
  // start triggers.
  MenuManagerBase::Instance()->OpenMenuScreen("Screen_Game");
  GameManager::Instance()->LevelStarted();
}
