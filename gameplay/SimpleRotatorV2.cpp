#include "gameplay/SimpleRotatorV2.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

SKY_REGISTER_COMPONENT(SimpleRotatorV2);

void SimpleRotatorV2::OnTick() {
  Object().Rotate(RotationVector * Speed * sky::Time::Delta());
}
