/*
 * Decides on physics ticks whether to open the car's parachute, steered by one state value. A
 * level start sets Ramp, OpenParashuit sets Fly and Landed sets Ground; in the last two states the
 * tick returns before any path work, so it cannot open the parachute again until another level
 * start. The level-start subscription is held from the first tick until destruction.
 */
#include "gameplay/AIController.h"

#include "engine/assets/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/SplinePath.h"
#include "engine/ui/Input.h"
#include "engine/vehicle/CarController.h"
#include "framework/GameManagerBase.h"
#include "gameplay/CarRules.h"

SKY_REGISTER_COMPONENT(AIController);
SKY_FIELDS(AIController, field("m_Computer", &AIController::m_Computer),
           field("Ai_car_controller", &AIController::Ai_car_controller),
           method("FlyMovemntCar", &AIController::FlyMovemntCar),
           method("OpenParashuit", &AIController::OpenParashuit));

float AIController::m_Progress() const {
  if (!m_Computer) return 0;
  return static_cast<float>(m_Computer->Project(Object().Position(), 0, 1).percent);
}

void AIController::OnFirstTick() {
  Ai_rigidbody = Object().GetComponent<sky::Rigidbody>();
  GameManagerBase::OnLevelStarted.Add(this, &AIController::OnStart);
}

void AIController::OnDestroy() {
  GameManagerBase::OnLevelStarted.Remove(this, &AIController::OnStart);
}

void AIController::OnStart() {
  Ai_state = AiCarState::Ramp;
}

void AIController::OpenParashuit() {
  Ai_state = AiCarState::Fly;
  m_ParachuteOpened = true;
  if (Ai_rigidbody) {
    Ai_rigidbody->SetDrag(10);
    Ai_rigidbody->SetAngularDrag(0.75f);
  }
}

void AIController::Landed() {
  Ai_state = AiCarState::Ground;
}

void AIController::OnPhysicsTick() {
  if (Ai_state == AiCarState::Ground) return;
  if (Ai_state == AiCarState::Fly) {
    sky::Log::Info("Enter in Ai Fly is :: ");
    return;
  }
  if (!m_Computer) return;  // no path: progress 0
  // One projection serves the progress and the distance: both ask for the point of the whole
  // path nearest to where the car is now.
  const sky::Vec3 position = Object().Position();
  const sky::SplineSample nearest = m_Computer->Project(position, 0, 1);
  // Only the last tenth of the path goes on: 0.85 returns here, 0.95 passes. The negated form also
  // returns on a NaN percent.
  if (!(static_cast<float>(nearest.percent) > 0.9f)) return;
  if (!Ai_car_controller || Ai_car_controller->IsGrounded()) return;
  if (!sky::Input::Current().IsPointerDown()) return;
  // The distance is to the nearest path point, so beyond the end it keeps growing: a car 30 below
  // and 45 past the end is about 54 away, which opens.
  if (glm::distance(position, nearest.position) > 50) OpenParashuit();
}

float AIController::ClampAngle(float angle, float from, float to) {
  return CarRules::ClampAngle(angle, from, to);
}

void AIController::FlyMovemntCar() {
  sky::Log::Info("Fly movemnt car is :: ");
  const sky::Vec3 e = Object().EulerAngles();
  // Roll is dropped, and pitch and yaw stay within 30 degrees of zero: 50 becomes 30, while 340,
  // which is -20, is kept.
  const sky::Quat rotation =
      sky::Math::FromEuler({ClampAngle(e.x, -30, 30), ClampAngle(e.y, -30, 30), 0});
  if (Ai_rigidbody)
    Ai_rigidbody->SetRotation(rotation);
  else
    Object().SetRotation(rotation);
}
