/*
 * Tweens an object's local scale to FinalScale on a selectable clock. Two starting scales exist:
 * m_InitialScale, captured on creation, is what a reset restores, while the authored InitialScale
 * is applied at a start when SetInitialScaleStart is on.
 */
#include "ui/Scaler.h"

#include "engine/assets/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

SKY_REGISTER_COMPONENT(Scaler);
SKY_FIELDS(Scaler, inherit<AnimatorBase>(), field("FinalScale", &Scaler::FinalScale),
           field("SetInitialScaleStart", &Scaler::SetInitialScaleStart),
           field("InitialScale", &Scaler::InitialScale));

void Scaler::OnCreate() {
  AnimatorBase::OnCreate();
  m_InitialScale = Object().LocalScale();
}

void Scaler::ResetValues() {
  AnimatorBase::ResetValues();
  Object().SetLocalScale(m_InitialScale);
}

void Scaler::StartAnimation() {
  AnimatorBase::StartAnimation();
  // When off, the pulse begins from the scale the object has now.
  if (SetInitialScaleStart) Object().SetLocalScale(InitialScale);
  sky::Tween tween = sky::Tweens::Scale(Object(), FinalScale, Duration);
  tween.SetRelative(IsRelative).SetClock(UpdateType).SetRealTime(UpdateFrameIndependant);
  Play(tween);
}
