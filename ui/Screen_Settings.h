#pragma once
// Music, effects and vibration switches over the sound and storage managers, and a close button.
#include <vector>

#include "engine/ui/Button.h"
#include "framework/MenuScreenBase.h"
#include "ui/ToggleButton.h"

class Screen_Settings : public MenuScreenBase {
 public:
  // The first three are "Music", "SFX" and "Vibration"; any further ones are left alone.
  std::vector<sky::Ref<ToggleButton>> m_Toggles;
  sky::Ref<sky::Button> m_CloseButton;

  void OnEnable() override;
  void OnDisable() override;
  void OnFirstTick() override;
  void SetRefs();
};
