#pragma once
// A main menu whose play button opens the in-play overlay and starts the level. Registered and
// authored; nothing opens it.
#include "engine/ui/Button.h"
#include "framework/MenuScreenBase.h"

class Screen_MainMenu : public MenuScreenBase {
 public:
  sky::Ref<sky::Button> m_TapToPlay;

  void OnFirstTick() override;
  void Open() override;
  void OnTapToPlay();
};
