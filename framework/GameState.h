#pragma once
// The states of the level cycle and the cycle steps a debug driver can run.

enum class eGameState : int {
  Idle = 0,
  Playing = 1,
  Paused = 2,
  GamePreOver = 3,  // failed, a continue may follow
  GameOver = 4,     // failed for good
  Finished = 5,
  IsReloading = 6,
};

enum class eGameLoopDebugType : int {
  Complete = 0,
  FailedWithRevive = 1,
  Failed = 2,
  PrevLevel = 3,
  NextLevel = 4,
  ResetLevel = 5,
  ResetGame = 6,
};
