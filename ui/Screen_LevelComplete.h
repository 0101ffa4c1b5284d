#pragma once
// Shown when a level is completed; its next-level button starts the next level.
#include "framework/MenuScreenBase.h"

class Screen_LevelComplete : public MenuScreenBase {
 public:
  void NextLevel();
};
