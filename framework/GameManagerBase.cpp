/*
 * Runs the level cycle as a small state machine: a step updates the state and counters, fires its
 * static event and then logs. Start-up resets to Idle on awake and announces the loaded level on
 * the first tick. StartGame begins play, LevelCompleted or GameOver ends it, and a reset goes back
 * to Idle and announces the level again. The steps are virtual, so calls made from here, debug
 * steps included, reach the overrides of the derived manager.
 */
#include "framework/GameManagerBase.h"

#include "engine/assets/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "framework/ExecutionOrder.h"
#include "framework/GameConfig.h"
#include "framework/GameManager.h"
#include "framework/Managers.h"
#include "framework/StorageManager.h"
#include "framework/TweenIds.h"

SKY_REGISTER_COMPONENT_ORDERED(GameManagerBase, eExecutionOrder::GameManager);
SKY_FIELDS(GameManagerBase, field("DontDestroyLoad", &GameManagerBase::DontDestroyLoad),
           field("m_IsSingletonLogsEnabled", &GameManagerBase::m_IsSingletonLogsEnabled),
           field("MaxContinueAmount", &GameManagerBase::MaxContinueAmount),
           field("ShowLogs", &GameManagerBase::ShowLogs),
           method("StartGame", &GameManagerBase::StartGame),
           method("ResetGame", &GameManagerBase::ResetGame),
           method("ResetLevel", &GameManagerBase::ResetLevel),
           method("LevelCompleted", &GameManagerBase::LevelCompleted),
           method("LevelContinue", &GameManagerBase::LevelContinue),
           method("GameOver", &GameManagerBase::GameOver),
           method("PauseGame", &GameManagerBase::PauseGame),
           method("UnPauseGame", &GameManagerBase::UnPauseGame));

StorageManager* GameManagerBase::HubStorage() {
  if (Managers* hub = Managers::Instance(); hub && hub->Storage) return hub->Storage.Get();
  return StorageManager::Instance();
}

void GameManagerBase::ResetEvents() {
  // Assigning a new event drops the listeners of the old one. A static event added to the class
  // must also be added to this list, or its listeners would survive the reset.
  for (GameEvent* event : {&OnGameReset, &OnGamePause, &OnGameUnPause, &OnLevelReset,
                           &OnLevelContinue, &OnLevelStarted, &OnLevelCompleted, &OnLevelLoaded,
                           &OnLevelFailed, &OnLevelFailedNoContinue})
    *event = MakeStaticEvent<>();
}

void GameManagerBase::LogStep(const std::string& format) const {
  if (!ShowLogs) return;
  std::string line = format;
  // Only the first placeholder is filled: at level 7, "GameManager_LevelStarted() {0}" is logged
  // as "GameManager_LevelStarted() 7". Without storage the line is still written, with the
  // placeholder left in.
  if (const auto at = line.find("{0}"); at != std::string::npos)
    if (const StorageManager* storage = HubStorage())
      line.replace(at, 3, std::to_string(storage->GetCurrentLevel()));
  sky::Log::Info(line);
}

void GameManagerBase::OnAwakeEvent() {
  Singleton::OnAwakeEvent();
  SetDefaultFPS();
  // Without the configuration asset (its absence is already an error line) the rest of the
  // start-up still runs.
  if (GameConfig* config = GameConfig::Instance()) config->Debug.InitOnGameManagerAwakeEvent();
  if (StorageManager* storage = HubStorage()) {
    // Both counts start from zero whenever the manager awakes, so they cover this session only.
    storage->SetGameOverSessionAttempts(0);
    storage->SetGameWonSessionAttempts(0);
  }
  Reset();
}

void GameManagerBase::OnFirstTick() {
  Singleton::OnFirstTick();
  // Announcing here and not in OnAwakeEvent lets components that subscribe in between hear the
  // first load.
  LevelLoaded();
}

void GameManagerBase::OnDisable() {
  Singleton::OnDisable();
}

void GameManagerBase::OnEnable() {}

void GameManagerBase::OnRemoteConfigUpdated(bool) {}

void GameManagerBase::GameOver(bool i_ForceNoContinue) {
  // CurrContinueAmount counts continues already used. With a limit of 1, the first failure tests 0
  // >= 1 and can still be continued; after one LevelContinue the next tests 1 >= 1 and is final. A
  // limit of 0 makes each failure final.
  if (CurrContinueAmount >= MaxContinueAmount || i_ForceNoContinue)
    LevelFailedNoContinue();
  else
    LevelFailed();
}

void GameManagerBase::ResetGame() {
  // The reset comes before the event because it kills running tweens; a tween started by a
  // listener of the event therefore survives.
  Reset();
  OnGameReset.Invoke();
  LogStep("GameManager_OnGame_Reset()");
  LevelLoaded();
}

void GameManagerBase::ResetLevel() {
  Reset();
  // A level reset fires its own event and not OnGameReset, so listeners of OnGameReset, such as
  // the menu manager, do not react to it.
  OnLevelReset.Invoke();
  LogStep("GameManager_OnLevel_Reset() {0}");
  LevelLoaded();
}

void GameManagerBase::KillAllTweensWithExclusionsList() {
  sky::Tweens::KillAllExcept(TweenIdsBase::IdsToExcludeFromGameReset());
}

void GameManagerBase::PauseGame() {
  // Only a level in play becomes Paused, so a pause during Idle or Finished keeps that state. The
  // event fires in either case, and the time scale is not changed here.
  if (GameState == eGameState::Playing) GameState = eGameState::Paused;
  OnGamePause.Invoke();
  LogStep("GameManager_PauseGame()");
}

void GameManagerBase::UnPauseGame() {
  // Only Paused returns to Playing, so an unpause cannot bring a finished or failed level back
  // into play.
  if (GameState == eGameState::Paused) GameState = eGameState::Playing;
  OnGameUnPause.Invoke();
  LogStep("GameManager_UnPauseGame()");
}

void GameManagerBase::LevelLoaded() {
  OnLevelLoaded.Invoke();
  LogStep("GameManager_LevelLoaded() {0}");
}

void GameManagerBase::StartGame() {
  LevelStarted();
}

void GameManagerBase::LevelStarted() {
  GameState = eGameState::Playing;
  CurrContinueAmount = 0;
  OnLevelStarted.Invoke();
  LogStep("GameManager_LevelStarted() {0}");
}

void GameManagerBase::LevelCompleted() {
  GameState = eGameState::Finished;
  // Counted before the event fires, so listeners read a total that includes this win.
  if (StorageManager* storage = HubStorage())
    storage->SetGameWonSessionAttempts(storage->GetGameWonSessionAttempts() + 1);
  OnLevelCompleted.Invoke();
  LogStep("GameManager_LevelCompleted() {0}");
}

void GameManagerBase::LevelContinue() {
  GameState = eGameState::Playing;
  // The count grows over the whole level; LevelStarted and Reset are what set it back to 0.
  ++CurrContinueAmount;
  OnLevelContinue.Invoke();
  LogStep("GameManager_OnContinueLevel() {0}");
}

void GameManagerBase::LevelFailed() {
  GameState = eGameState::GamePreOver;
  OnLevelFailed.Invoke();
  LogStep("GameManager_LevelFailed() {0}");
}

void GameManagerBase::LevelFailedNoContinue() {
  GameState = eGameState::GameOver;
  if (StorageManager* storage = HubStorage())
    storage->SetGameOverSessionAttempts(storage->GetGameOverSessionAttempts() + 1);
  OnLevelFailedNoContinue.Invoke();
  LogStep("GameManager_LevelFailedNoContinue() {0}");
}

void GameManagerBase::SimulateLevelFailedWithRevive() {
  // With a limit of 0, GameOver(false) would test 0 >= 0 and take the final branch. Raising the
  // limit to 1 and clearing the used count gives 0 >= 1, which leads to LevelFailed.
  if (MaxContinueAmount == 0) MaxContinueAmount = 1;
  CurrContinueAmount = 0;
  GameOver(false);
}

void GameManagerBase::SimulatePrevLevel() {
  // DefaultStartlevel is the floor: if it is 1, stepping back from level 1 takes the larger of 0
  // and 1 and stays at 1.
  if (StorageManager* storage = HubStorage())
    storage->SetCurrentLevel(std::max(storage->GetCurrentLevel() - 1, storage->DefaultStartlevel));
  Instance()->ResetGame();
}

void GameManagerBase::SimulateNextLevel() {
  if (StorageManager* storage = HubStorage())
    storage->SetCurrentLevel(storage->GetCurrentLevel() + 1);
  Instance()->ResetGame();
}

// Fires the event alone: the state, the win count and the log stay untouched.
void GameManagerBase::RaiseOnLevelCompleted() {
  OnLevelCompleted.Invoke();
}

void GameManagerBase::RaiseOnLevelContinue() {
  OnLevelContinue.Invoke();
}

void GameManagerBase::SetDefaultFPS() {
  sky::Time::SetTargetFrameRate(60);
}

void GameManagerBase::Reset() {
  GameState = eGameState::Idle;
  CurrContinueAmount = 0;
  KillAllTweensWithExclusionsList();
  sky::Time::SetTimeScale(1);
}

void GameManagerBase::SimulateGameLoop(eGameLoopDebugType i_Type) {
  const GameConfig* config = GameConfig::Instance();
  // The debug-mode check for simulated steps sits here, so the debug buttons and the hub's
  // Simulate operations need none of their own. Without a configuration nothing runs.
  if (!config || !config->Debug.GetDebugMode()) return;
  switch (i_Type) {
    case eGameLoopDebugType::Complete:
      LevelCompleted();
      break;
    case eGameLoopDebugType::FailedWithRevive:
      SimulateLevelFailedWithRevive();
      break;
    case eGameLoopDebugType::Failed:
      // Passing true makes the failure final even when continues are left.
      GameOver(true);
      break;
    case eGameLoopDebugType::PrevLevel:
      SimulatePrevLevel();
      break;
    case eGameLoopDebugType::NextLevel:
      SimulateNextLevel();
      break;
    case eGameLoopDebugType::ResetLevel:
      ResetLevel();
      break;
    case eGameLoopDebugType::ResetGame:
      ResetGame();
      break;
  }
}
