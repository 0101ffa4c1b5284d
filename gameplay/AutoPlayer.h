#pragma once
// A built-in player for --autoplay: it only feeds pointer input, pressing the game's own
// controls as a person would — start, hold gas down the ramp, open the parachute once the
// highest-scoring reachable tile is within a glide, steer the canopy down onto it with a finger
// on the joystick, brake on the ground — and asks the engine to quit once the level has ended on
// its screen. ResultLine() tells how the run went, in a player's words.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/core/FrameSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace sky {
class Engine;
class Rigidbody;
class SceneObject;
}  // namespace sky
class PlayerController;
class ScoreObj;

class AutoPlayer : public sky::FrameSystem {
 public:
  explicit AutoPlayer(sky::Engine& engine) : engine_(engine) {}

  // Before the input system applies what was fed this frame.
  sky::SystemOrder Priority() const override { return sky::SystemOrder::GameInput; }
  void OnFrameStart() override;

  enum class Phase : std::uint8_t { Start, WaitRamp, Gas, TakeOff, Flight, Landed, Done };
  Phase CurrentPhase() const { return phase_; }
  // Seconds of game time after which the run ends even if the car still moves.
  float timeLimit = 90;
  // Seconds after take-off before the parachute is opened.
  float openDelay = 0.3f;
  // Horizontal distance per unit of height at which the canopy opens: inside what a glide can
  // cover either way, so that pitching up or down can still bring it onto the tile.
  float glideReach = 1.1f;

  // "autoplay: landed on 500 (best on this field: 500), level 1, layout Runway, 11.5 s of play",
  // or for a run that ended before the car came to rest, that it was cut short and where the car
  // was.
  std::string ResultLine() const;

 private:
  // A control by name (found once, inactive ones too), or nullptr while it is hidden.
  sky::SceneObject* FindActive(const std::string& name) const;
  const ScoreObj* BestTile() const;
  int BestScoreOnField() const;
  const ScoreObj* TileUnder(const PlayerController& car) const;
  void Tap(const char* name, int finger);
  std::optional<sky::Vec2> CentreOf(const char* name) const;
  void Steer(sky::Vec2 stick);
  void LiftJoystick();
  void Enter(Phase phase);
  void QuitOnLevelEndScreen();
  bool WithinGlide(const PlayerController& car) const;
  sky::Vec2 FlightStick(const PlayerController& car, const sky::Rigidbody& body) const;

  sky::Engine& engine_;
  Phase phase_ = Phase::Start;
  double phaseStart_ = 0;
  double playStart_ = -1;  // when start was pressed
  int playedLevel_ = 0;    // the level at that moment
  double playEnd_ = -1;
  bool cameToRest_ = false;
  bool gasDown_ = false;
  bool stickDown_ = false;
  std::optional<sky::Vec2> stickCentre_;
  sky::Vec2 stickTravel_{1, 1};
  sky::Vec2 stickAt_{0, 0};
  sky::Vec2 gasCentre_{0, 0};
  double restSince_ = -1;
  double doneSince_ = -1;       // real time the car came to rest
  double endScreenSince_ = -1;  // real time a level-end screen opened
  double lastTap_ = -1;
  mutable std::map<std::string, sky::Ref<sky::SceneObject>> controls_;
  mutable sky::Ref<ScoreObj> bestTile_;
};
