/*
 * Adds the stored level counter and the level-end screens to the base level cycle. Each level-end
 * override runs the base step first, so the state is set and the event has fired before a counter
 * moves or a screen is asked for. Completion opens its screen at once, while both kinds of failure
 * wait for a delay.
 */
#include "framework/GameManager.h"

#include "engine/assets/Fields.h"
#include "engine/tween/Tweens.h"
#include "framework/ExecutionOrder.h"
#include "framework/GameConfig.h"
#include "framework/MenuManagerBase.h"
#include "framework/StorageManager.h"

SKY_REGISTER_COMPONENT_ORDERED(GameManager, eExecutionOrder::GameManager);
SKY_FIELDS(GameManager, inherit<GameManagerBase>());

void GameManager::OnAwakeEvent() {
  GameManagerBase::OnAwakeEvent();
  // Play resumes at the highest level reached.
  if (StorageManager* storage = HubStorage())
    storage->SetCurrentLevel(storage->GetHighScoreLevel());
}

void GameManager::LevelCompleted() {
  GameManagerBase::LevelCompleted();
  if (StorageManager* storage = HubStorage()) {
    // Moved after the base call so that the completion event and its log line still refer to the
    // level just finished: completing level 4 logs 4, and only then is 5 set.
    storage->SetCurrentLevel(storage->GetCurrentLevel() + 1);
    storage->StepVertualCurentLevel();
  }
  MenuManagerBase::Instance()->OpenMenuScreen("Screen_LevelComplete");
}

// The delayed openings carry no tween id, so a reset inside the delay cancels them.
void GameManager::LevelFailed() {
  GameManagerBase::LevelFailed();
  sky::Tweens::DelayedCall(
      kReviveScreenDelay,
      [] { MenuManagerBase::Instance()->OpenMenuScreen("Screen_LevelFailedwithRevive"); },
      /*realTime=*/true);
}

void GameManager::LevelFailedNoContinue() {
  GameManagerBase::LevelFailedNoContinue();
  // Only the final failure puts this counter back to 0; LevelFailed leaves it alone because the
  // level may still be continued.
  if (StorageManager* storage = HubStorage()) storage->SetVertualCurentLevel(0);
  sky::Tweens::DelayedCall(
      kFailedScreenDelay, [] { MenuManagerBase::Instance()->OpenMenuScreen("Screen_LevelFailed"); },
      /*realTime=*/true);
}

const GamePlayVariablesEditor* GameManager::m_GamePlay() const {
  const GameConfig* config = GameConfig::Instance();
  return config ? &config->GamePlay : nullptr;
}

const LevelsVariablesEditor* GameManager::m_Levels() const {
  const GameConfig* config = GameConfig::Instance();
  return config ? &config->Levels : nullptr;
}
