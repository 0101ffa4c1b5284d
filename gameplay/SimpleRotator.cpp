#include "gameplay/SimpleRotator.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

SKY_REGISTER_COMPONENT(SimpleRotator);

// Time::Delta() is the fixed step inside a physics tick, so one body serves every moment.
void SimpleRotator::Rotate() {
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
