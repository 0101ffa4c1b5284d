#pragma once
// A computer-driven car's one decision: when to open its parachute. The car is driven down its
// ramp by the scene's path driver; this opens the parachute near the end of the path, when the
// car is airborne, far off the path, and a finger of the player is down.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class Rigidbody;
class CarController;
class SplinePath;
}  // namespace sky

class AIController : public sky::Component {
 public:
  enum class AiCarState : std::int32_t { Default = 0, Ramp = 1, Fly = 2, Ground = 3 };

  AiCarState Ai_state = AiCarState::Default;
  // Whether the parachute opened in this run; it stays true once the car is down.
  bool m_ParachuteOpened = false;
  sky::Ref<sky::Rigidbody> Ai_rigidbody;
  sky::Ref<sky::SplinePath> m_Computer;
  sky::Ref<sky::CarController> Ai_car_controller;

  // Percent (0..1) of the path point nearest to the car; 0 without a path.
  float m_Progress() const;

  void OnStart();
  void OpenParashuit();
  // Down on the ground beyond its ramp: the flight, with or without the parachute, is over.
  void Landed();
  void FlyMovemntCar();
  static float ClampAngle(float angle, float from, float to);

  void OnFirstTick() override;
  void OnPhysicsTick() override;
  void OnDestroy() override;
};
