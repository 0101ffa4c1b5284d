#pragma once
// Shown when a level is failed for good; "Tap To Restart" resets the game.
#include "engine/ui/Button.h"
#include "framework/MenuScreenBase.h"

class Screen_LevelFailed : public MenuScreenBase {
 public:
  sky::Ref<sky::Button> m_TapToRestart;

  void OnEnable() override;
  void OnDisable() override;
  void OnTapToRestart();
  void SetRefs();
};
