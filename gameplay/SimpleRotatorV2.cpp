/*
 * Turns the object each frame by RotationVector times Speed times the frame's duration, so the
 * rate does not depend on frame rate.
 */
#include "gameplay/SimpleRotatorV2.h"
#include "engine/assets/Fields.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

SKY_REGISTER_COMPONENT(SimpleRotatorV2);

void SimpleRotatorV2::OnTick() {
  Object().Rotate(RotationVector * Speed * sky::Time::Delta());
}

SKY_FIELDS(SimpleRotatorV2, field("Speed", &SimpleRotatorV2::Speed),
           field("RotationVector", &SimpleRotatorV2::RotationVector));
