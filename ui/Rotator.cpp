/*
 * Turns an object by a fixed angle per cycle and can restore the rotation it had on creation. That
 * rotation is read and written back in the space IsLocal selects, so the flag must not change in
 * between.
 */
#include "ui/Rotator.h"

#include "engine/assets/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "framework/ExecutionOrder.h"

SKY_REGISTER_COMPONENT_ORDERED(Rotator, eExecutionOrder::Animator);
SKY_FIELDS(Rotator, inherit<AnimatorBase>(), field("IsLocal", &Rotator::IsLocal),
           field("FinalLocalRotation", &Rotator::FinalLocalRotation));

void Rotator::OnCreate() {
  AnimatorBase::OnCreate();
  m_InitialRotation = IsLocal ? Object().LocalRotation() : Object().Rotation();
}

void Rotator::ResetValues() {
  AnimatorBase::ResetValues();
  if (IsLocal)
    Object().SetLocalRotation(m_InitialRotation);
  else
    Object().SetRotation(m_InitialRotation);
}

void Rotator::StartAnimation() {
  AnimatorBase::StartAnimation();
  // No reset comes first here, unlike in Mover, so a restart turns on from the current angle.
  Play(sky::Tweens::RotateBy(Object(), FinalLocalRotation, Duration, IsLocal));
}
