/*
 * Connects the toggles to the managers that hold the settings: on the first tick each of the first
 * three shows the stored state and gets a callback that writes changes back. The close button's
 * listener is added on enable and removed on disable.
 */
#include "ui/Screen_Settings.h"

#include "engine/assets/Fields.h"
#include "framework/SoundManager.h"
#include "framework/StorageManager.h"
#include "util/ExtensionMethods.h"

SKY_REGISTER_COMPONENT(Screen_Settings);
SKY_FIELDS(Screen_Settings, inherit<MenuScreenBase>(),
           field("m_Toggles", &Screen_Settings::m_Toggles),
           field("m_CloseButton", &Screen_Settings::m_CloseButton),
           designStep(&Screen_Settings::SetRefs));

void Screen_Settings::OnEnable() {
  MenuScreenBase::OnEnable();
  if (m_CloseButton) m_CloseButton->OnClick.Add([this] { Close(); });
}

void Screen_Settings::OnDisable() {
  MenuScreenBase::OnDisable();
  if (m_CloseButton) m_CloseButton->OnClick.RemoveAllListeners();
}

void Screen_Settings::OnFirstTick() {
  MenuScreenBase::OnFirstTick();
  // Gives nullptr for a missing index or an unset reference, so a screen with fewer toggles skips
  // the rest.
  auto toggle = [this](std::size_t i) {
    return i < m_Toggles.size() ? m_Toggles[i].Get() : nullptr;
  };
  // A toggle that is on means not muted.
  if (ToggleButton* music = toggle(0))
    music->Set("Music", !SoundManager::Instance()->GetIsMusicMuted(),
               [](bool on) { SoundManager::Instance()->SetMusicMute(!on); });
  if (ToggleButton* sfx = toggle(1))
    sfx->Set("SFX", !SoundManager::Instance()->GetIsSFXMuted(),
             [](bool on) { SoundManager::Instance()->SetSFXMute(!on); });
  // Held as "on" rather than "muted", so neither direction is inverted.
  if (ToggleButton* vibration = toggle(2))
    vibration->Set("Vibration", StorageManager::Instance()->GetIsVibrationOn(),
                   [](bool on) { StorageManager::Instance()->SetIsVibrationOn(on); });
}

void Screen_Settings::SetRefs() {
  // Cleared first so that a repeated run doesn't list the toggles twice. The order found decides
  // which one is music, SFX or vibration.
  m_Toggles.clear();
  for (ToggleButton* toggle : Object().GetComponentsInChildren<ToggleButton>(true))
    m_Toggles.emplace_back(toggle);
  m_CloseButton = ExtensionMethods::FindDeepChild<sky::Button>(&Object(), "CloseButton");
}
