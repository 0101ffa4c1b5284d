/*
 * Picks the hint that fits the car's state on every tick and writes it to the label OnEnable
 * found. HintNow looks up the storage and player singletons afresh and gives an empty text when
 * either is absent.
 */
#include "gameplay/FlightHint.h"

#include <glm/geometric.hpp>

#include "engine/assets/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Label.h"
#include "framework/StorageManager.h"
#include "gameplay/PlayerController.h"

SKY_REGISTER_COMPONENT(FlightHint);
SKY_FIELDS(FlightHint, field("m_UpToLevel", &FlightHint::m_UpToLevel),
           field("m_RollingSpeed", &FlightHint::m_RollingSpeed));

void FlightHint::OnEnable() {
  if (!m_Text) m_Text = Object().GetComponent<sky::Label>();
}

std::string FlightHint::HintNow() const {
  const StorageManager* storage = StorageManager::Instance();
  // With the default 3, level 3 still shows hints and level 4 does not.
  if (!storage || storage->GetCurrentLevel() > m_UpToLevel) return "";
  const PlayerController* car = PlayerController::Instance();
  if (!car || !car->m_Rigidbody) return "";
  if (car->State == CarState::Fly && !car->IsParachuteOpen) return kOpenEarly;
  const sky::Rigidbody& body = *car->m_Rigidbody;
  // A car held kinematic gets no brake hint.
  if (car->State == CarState::Ground && !body.IsKinematic() &&
      glm::length(body.Velocity()) > m_RollingSpeed)
    return kBrake;
  return "";
}

void FlightHint::OnTick() {
  if (!m_Text) return;
  const std::string hint = HintNow();
  if (m_Text->text != hint) m_Text->text = hint;
}
