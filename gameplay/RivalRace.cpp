/*
 * Steps a computer car through one-way stages on the physics tick, at most one stage per tick. The
 * first tick looks up the driver, car and body on the same object, and nothing advances unless all
 * three are found. The player matters only for the start; after that the car's own path progress,
 * ground contact and speed decide.
 */
#include "gameplay/RivalRace.h"

#include <glm/geometric.hpp>

#include "engine/assets/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/PathDriver.h"
#include "gameplay/AIController.h"
#include "gameplay/PlayerController.h"

SKY_REGISTER_COMPONENT(RivalRace);
SKY_FIELDS(RivalRace, field("m_WorldFloor", &RivalRace::m_WorldFloor),
           field("m_RestSpeed", &RivalRace::m_RestSpeed));

const char* RivalRace::StageName(Stage stage) {
  switch (stage) {
    case Stage::Waiting:
      return "waiting";
    case Stage::Racing:
      return "racing";
    case Stage::Airborne:
      return "airborne";
    case Stage::Braking:
      return "braking";
    case Stage::Resting:
      return "resting";
    case Stage::Removed:
      return "removed";
  }
  return "?";
}

void RivalRace::OnFirstTick() {
  m_Driver = Object().GetComponent<sky::PathDriver>();
  m_Car = Object().GetComponent<sky::CarController>();
  m_Body = Object().GetComponent<sky::Rigidbody>();
}

// Flying or being on the ground counts as well as the pedal, so a gas value back at zero by this
// tick does not hold the rival back. Without a player it keeps waiting.
bool RivalRace::PlayerHasGivenGas() const {
  const PlayerController* player = PlayerController::Instance();
  return player && (player->m_GasButtonvalue != 0 || player->State == CarState::Fly ||
                    player->State == CarState::Ground);
}

void RivalRace::OnPhysicsTick() {
  if (m_Stage == Stage::Removed || !m_Driver || !m_Car || !m_Body) return;
  // Tested ahead of the stages, so a fall takes the car out even while it waits or rests.
  if (Object().Position().y < m_WorldFloor) {
    m_Stage = Stage::Removed;
    Object().SetActive(false);
    return;
  }
  switch (m_Stage) {
    case Stage::Waiting:
      if (PlayerHasGivenGas()) {
        m_Driver->StartDriving();
        m_Stage = Stage::Racing;
      }
      break;
    case Stage::Racing:
      // Losing the ground earlier, at progress 0.5 say, is a mere hop and leaves the stage at
      // Racing.
      if (m_Driver->progress >= 0.99 && !m_Car->IsGrounded()) m_Stage = Stage::Airborne;
      break;
    case Stage::Airborne:
      // Down again beyond the lip: the driver lets go of the gas and holds the brake.
      if (m_Car->IsGrounded()) {
        m_Driver->driving = false;
        if (auto* ai = Object().GetComponent<AIController>()) ai->Landed();
        m_Stage = Stage::Braking;
      }
      break;
    case Stage::Braking:
      if (glm::length(m_Body->Velocity()) < m_RestSpeed) {
        m_RestingPlace = Object().Position();
        m_Stage = Stage::Resting;
      }
      break;
    case Stage::Resting:
    case Stage::Removed:
      break;
  }
}
