#pragma once
// The in-play overlay: the level number and "Home", which resets the game.
#include "engine/ui/Button.h"
#include "framework/MenuScreenBase.h"

class Screen_Game : public MenuScreenBase {
 public:
  sky::Ref<sky::Button> m_HomeButton;

  void OnFirstTick() override;
  void OnClickHome();
  void SetRefs();
};
