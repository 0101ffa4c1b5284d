/*
 * Tweens an object's position, in local or world space, to FinalPosition and can put it back where
 * it was created. Capture, reset and tween must agree on the space, so IsLocal has to stay the
 * same after creation.
 */
#include "ui/Mover.h"

#include "engine/assets/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

SKY_REGISTER_COMPONENT(Mover);
SKY_FIELDS(Mover, inherit<AnimatorBase>(), field("IsLocal", &Mover::IsLocal),
           field("FinalPosition", &Mover::FinalPosition));

void Mover::OnCreate() {
  AnimatorBase::OnCreate();
  m_InitialPosition = IsLocal ? Object().LocalPosition() : Object().Position();
}

void Mover::ResetValues() {
  AnimatorBase::ResetValues();
  if (IsLocal)
    Object().SetLocalPosition(m_InitialPosition);
  else
    Object().SetPosition(m_InitialPosition);
}

void Mover::StartAnimation() {
  AnimatorBase::StartAnimation();
  // Without this, a second relative move of (10, 0, 0) would start where the first ended and
  // finish at 20 instead of 10.
  ResetValues();
  sky::Tween tween = IsLocal ? sky::Tweens::LocalMove(Object(), FinalPosition, Duration)
                             : sky::Tweens::Move(Object(), FinalPosition, Duration);
  tween.SetRelative(IsRelative);
  Play(tween);
}
