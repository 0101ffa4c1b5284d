/*
 * Handles the launch screen's buttons: starting the game, opening the settings and flipping the
 * vibration setting. The start listener is added here for as long as the screen is enabled, while
 * the other two handlers are exposed as named methods.
 */
#include "ui/Screen_Welcome.h"

#include "engine/assets/Fields.h"
#include "framework/GameManager.h"
#include "framework/MenuManagerBase.h"
#include "framework/StorageManager.h"
#include "util/ExtensionMethods.h"

SKY_REGISTER_COMPONENT(Screen_Welcome);
SKY_FIELDS(Screen_Welcome, inherit<MenuScreenBase>(),
           field("m_TapToStart", &Screen_Welcome::m_TapToStart),
           method("OnTapToStart", &Screen_Welcome::OnTapToStart),
           method("OnSettingsButtonDown", &Screen_Welcome::OnSettingsButtonDown),
           method("OnVibrationButtonDown", &Screen_Welcome::OnVibrationButtonDown),
           designStep(&Screen_Welcome::SetRefs));

void Screen_Welcome::OnEnable() {
  MenuScreenBase::OnEnable();
  if (m_TapToStart) m_TapToStart->OnClick.Add(this, &Screen_Welcome::OnTapToStart);
}

void Screen_Welcome::OnDisable() {
  MenuScreenBase::OnDisable();
  // Pairs with the add in OnEnable, so one tap starts the game once however often the screen was
  // opened.
  if (m_TapToStart) m_TapToStart->OnClick.RemoveAllListeners();
}

// The level starts while the screen is still up, then the screen closes.
void Screen_Welcome::OnTapToStart() {
  GameManager::Instance()->StartGame();
  Close();
}

void Screen_Welcome::OnSettingsButtonDown() {
  // This screen is not closed here, only the settings are requested.
  MenuManagerBase::Instance()->OpenMenuScreen("Screen_Settings");
}

void Screen_Welcome::OnVibrationButtonDown() {
  StorageManager* storage = StorageManager::Instance();
  // Writes the opposite of the stored value; no label is refreshed from here.
  storage->SetIsVibrationOn(!storage->GetIsVibrationOn());
}

void Screen_Welcome::SetRefs() {
  // Tied to the child name "Tap To Start", which must match the scene.
  m_TapToStart = ExtensionMethods::FindDeepChild<sky::Button>(&Object(), "Tap To Start");
}
