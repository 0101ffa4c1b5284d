#pragma once
// Ends each run of the player car and starts the next. A landing that settles on a score tile
// completes the level (the score becomes the current score and is added to the coins); a
// landing off the tiles, a car that runs off past the field's marked edge, a car that leaves
// the world or a run that has not settled in time fails it. The time runs from the first gas,
// and a car grounded over a tile when it runs out is judged by that tile. Every new run is a fresh
// load of the scene: after a game reset (the welcome screen, or straight into the level when a
// button asked for that) and after a revive (straight into the level, its continue counted). What a
// load must not lose, the level and its continues, is carried in a process-wide record.
#include <optional>
#include <string>

#include "gameplay/FieldEdge.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class Button;
class Engine;
}  // namespace sky
class PlayerController;

// What the next load of the scene takes over (within the engine that asked for the load).
struct RunCarryOver {
  const sky::Engine* engine = nullptr;
  std::optional<int> level;  // the level in play; none at program launch
  int continuesUsed = 0;     // continues already used in that level
  bool startInLevel = false;
};

class RunReferee : public sky::Component {
 public:
  // Designer-set.
  // Below this speed the car counts as at rest.
  float m_SettleSpeed = 0.3f;
  // Seconds of rest on the ground that settle a landing (longer than the wait before the
  // freeze, so a car resting on a tile is frozen first).
  float m_SettleTime = 1.5f;
  // Seconds of game time after the first gas by which the car must have settled.
  float m_TimeLimit = 30;
  // How far past the field's tiles the marked edge lies; a grounded car past it has run off.
  float m_RunOffMargin = 10;
  // A car below this height has left the world.
  float m_WorldFloor = -30;
  std::string m_SceneName = "Main";
  // The welcome screen's start button: a run started at once presses it, so the level starts
  // exactly as a player's tap starts it (the car, the rivals, the game overlay).
  sky::Ref<sky::Button> m_StartButton;

  enum class Verdict { None, Completed, Failed };

  static const RunCarryOver& Carried() { return s_Carry; }
  // A fresh program start (tests).
  static void ForgetCarryOver() { s_Carry = {}; }

  static RunReferee* Instance() { return s_Instance.Get(); }

  // Scene binding of the next-level and restart buttons: the game reset they cause (before or
  // after this call, within the frame) starts the level at once instead of showing the welcome
  // screen.
  void StartLevelAfterReset();

  Verdict RunVerdict() const { return m_Verdict; }
  // Game time of the verdict (negative before one).
  double VerdictTime() const { return m_VerdictTime; }
  // The score of the tile under the car (0 off the tiles).
  int ScoreUnderCar() const;
  // Whether the time limit runs (the car has left the top).
  bool ClockRunning() const { return m_ClockStart >= 0; }
  // The marked edge of the field in play, once the level has started.
  const std::optional<FieldEdge>& Edge() const { return m_Edge; }

  void OnCreate() override;
  void OnEnable() override;
  void OnFirstTick() override;
  void OnTick() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnQuit() override;

 private:
  void OnLevelStarted();
  void OnGameReset();
  void OnLevelContinue();
  void StartRunInLevel();
  void Judge(PlayerController& car);
  bool Settled(const PlayerController& car);
  // Completes with the score of the tile under the car, or fails off the tiles.
  void JudgeByTileUnderCar();
  void Complete(int score);
  void Fail();
  // Asks for a fresh load of the scene, handing over the level and `continuesUsed`.
  void LoadNextRun(bool startInLevel, int continuesUsed);

  static inline RunCarryOver s_Carry;
  static inline sky::Ref<RunReferee> s_Instance;

  bool m_StartLevelAfterReset = false;
  bool m_Running = false;
  bool m_LoadRequested = false;
  Verdict m_Verdict = Verdict::None;
  double m_ClockStart = -1;  // game time of the first gas
  std::optional<FieldEdge> m_Edge;
  double m_RestSince = -1;
  double m_VerdictTime = -1;
};
