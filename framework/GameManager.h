#pragma once
// The game's flow manager, the component the scene carries: advances the level counter and
// opens the level-end screens.
#include "framework/GameManagerBase.h"

class GamePlayVariablesEditor;
class LevelsVariablesEditor;

class GameManager : public GameManagerBase {
 public:
  void OnAwakeEvent() override;
  void LevelCompleted() override;
  void LevelFailed() override;
  void LevelFailedNoContinue() override;

  static constexpr float kReviveScreenDelay = 1.0f;
  static constexpr float kFailedScreenDelay = 1.5f;

 private:
  // Groups of the configuration asset; nothing reads them in this game.
  const GamePlayVariablesEditor* m_GamePlay() const;
  const LevelsVariablesEditor* m_Levels() const;
};
