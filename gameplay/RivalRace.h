#pragma once
// How a computer car races the player: it waits at the top until the player first gives gas,
// drives its own path down its own ramp, and once it has come down beyond the lip it brakes to a
// stop where it landed, and tells the AI controller it is down. A car that still leaves the
// world is taken out of the scene. Its parachute stays the AI controller's own decision.
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace sky {
class CarController;
class PathDriver;
class Rigidbody;
}  // namespace sky

class RivalRace : public sky::Component {
 public:
  enum class Stage : std::uint8_t { Waiting, Racing, Airborne, Braking, Resting, Removed };

  // Designer-set: a car below this height has left the world.
  float m_WorldFloor = -30;
  // Below this speed a braking car has come to rest.
  float m_RestSpeed = 0.5f;

  Stage CurrentStage() const { return m_Stage; }
  static const char* StageName(Stage stage);
  // Where the car came to rest; none before.
  const std::optional<sky::Vec3>& RestingPlace() const { return m_RestingPlace; }

  void OnFirstTick() override;
  void OnPhysicsTick() override;

 private:
  bool PlayerHasGivenGas() const;

  sky::Ref<sky::PathDriver> m_Driver;
  sky::Ref<sky::CarController> m_Car;
  sky::Ref<sky::Rigidbody> m_Body;
  Stage m_Stage = Stage::Waiting;
  std::optional<sky::Vec3> m_RestingPlace;
};
