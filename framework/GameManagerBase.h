#pragma once
// The level cycle: the game state, the continues of a level, and ten static events that
// announce each step (loaded, started, completed, failed, failed for good, continued, reset,
// paused). Screens and debug tools call the operations; the rest of the game listens.
#include <string>

#include "engine/core/Event.h"
#include "framework/GameState.h"
#include "framework/Singleton.h"
#include "framework/StaticEvent.h"

class GameManager;
class StorageManager;

class GameManagerBase : public Singleton<GameManager> {
 public:
  using GameEvent = sky::Event<>;
  using LevelEvent = sky::Event<>;

  static inline GameEvent OnGameReset = MakeStaticEvent<>();
  static inline GameEvent OnGamePause = MakeStaticEvent<>();
  static inline GameEvent OnGameUnPause = MakeStaticEvent<>();
  static inline GameEvent OnLevelReset = MakeStaticEvent<>();
  static inline LevelEvent OnLevelContinue = MakeStaticEvent<>();
  static inline LevelEvent OnLevelStarted = MakeStaticEvent<>();
  static inline LevelEvent OnLevelCompleted = MakeStaticEvent<>();
  static inline LevelEvent OnLevelLoaded = MakeStaticEvent<>();
  static inline LevelEvent OnLevelFailed = MakeStaticEvent<>();
  static inline LevelEvent OnLevelFailedNoContinue = MakeStaticEvent<>();
  // Back to events holding only their empty callback (tests; a fresh program start).
  static void ResetEvents();

  eGameState GameState = eGameState::Idle;
  // Designer-set: continues one level allows.
  int MaxContinueAmount = 0;
  // Continues used in the current level.
  int CurrContinueAmount = 0;
  // Designer-set: each operation writes its information line.
  bool ShowLogs = false;

  void OnAwakeEvent() override;
  void OnFirstTick() override;
  void OnDisable() override;
  void OnEnable() override;
  virtual void OnRemoteConfigUpdated(bool i_IsUpdated);
  virtual void GameOver(bool i_ForceNoContinue);
  virtual void ResetGame();
  virtual void ResetLevel();
  virtual void KillAllTweensWithExclusionsList();
  virtual void PauseGame();
  virtual void UnPauseGame();
  virtual void LevelLoaded();
  virtual void StartGame();
  virtual void LevelStarted();
  virtual void LevelCompleted();
  virtual void LevelContinue();
  virtual void LevelFailed();
  virtual void LevelFailedNoContinue();
  virtual void SimulateLevelFailedWithRevive();
  virtual void SimulatePrevLevel();
  virtual void SimulateNextLevel();

  void RaiseOnLevelCompleted();
  void RaiseOnLevelContinue();
  void SetDefaultFPS();
  // Design-time reset: back to Idle with no event and no log.
  void Reset();
  void SimulateGameLoop(eGameLoopDebugType i_Type);

 protected:
  // Writes `format` with "{0}" replaced by the current level, when ShowLogs is on.
  void LogStep(const std::string& format) const;
  // The hub's storage manager; the singleton's when the hub has none set; none while the game
  // quits without one. Every use checks for none (a scene without storage still plays).
  static StorageManager* HubStorage();
};
