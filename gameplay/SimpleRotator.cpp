/*
 * Turns the object in one of three engine callbacks: each compares UpdateType with its own moment,
 * so a single mode never turns the object twice in a frame's round. Rotate is also bound by name,
 * and a call made that way turns the object whatever UpdateType says.
 */
#include "gameplay/SimpleRotator.h"
#include "engine/assets/Fields.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

SKY_REGISTER_COMPONENT(SimpleRotator);

// Time::Delta() is the fixed step inside a physics tick, so one body serves every moment.
void SimpleRotator::Rotate() {
  // With RotationVector (0, 90, 0), Speed 2 and a step of 0.02 s this turns 3.6 about Y.
  Object().Rotate(RotationVector * Speed * sky::Time::Delta());
}

void SimpleRotator::OnTick() {
  if (UpdateType == eUpdateType::EveryFrame) Rotate();
}

void SimpleRotator::OnPhysicsTick() {
  if (UpdateType == eUpdateType::EveryPhysicsTick) Rotate();
}

void SimpleRotator::OnAfterTick() {
  if (UpdateType == eUpdateType::AfterFrame) Rotate();
}

SKY_ENUM_NAMES(eUpdateType, {"EveryFrame", eUpdateType::EveryFrame},
               {"EveryPhysicsTick", eUpdateType::EveryPhysicsTick},
               {"AfterFrame", eUpdateType::AfterFrame});
SKY_FIELDS(SimpleRotator, field("UpdateType", &SimpleRotator::UpdateType),
           field("Speed", &SimpleRotator::Speed),
           field("RotationVector", &SimpleRotator::RotationVector),
           method("Rotate", &SimpleRotator::Rotate));
