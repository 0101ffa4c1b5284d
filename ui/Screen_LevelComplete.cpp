/*
 * Closes the completed-level screen, then reports the level as started before resetting the game,
 * all in one call.
 */
#include "ui/Screen_LevelComplete.h"

#include "engine/assets/Fields.h"
#include "framework/GameManager.h"

SKY_REGISTER_COMPONENT(Screen_LevelComplete);
SKY_FIELDS(Screen_LevelComplete, inherit<MenuScreenBase>(),
           method("NextLevel", &Screen_LevelComplete::NextLevel));

void Screen_LevelComplete::NextLevel() {
  Close();
  GameManager* flow = GameManager::Instance();
  flow->LevelStarted();
  flow->ResetGame();
}
