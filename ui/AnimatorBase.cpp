/*
 * Carries the life cycle shared by the animators: enabling subscribes to the game reset, puts the
 * values back and starts the animation if asked, and disabling unsubscribes and stops it. The base
 * StartAnimation only ends running tweens, so a derived class builds its own tween there and hands
 * it to Play.
 */
#include "ui/AnimatorBase.h"

#include "engine/assets/Fields.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "framework/GameManagerBase.h"

SKY_REGISTER_COMPONENT(AnimatorBase);
SKY_FIELDS(AnimatorBase, field("Id", &AnimatorBase::Id),
           field("PlayOnEnable", &AnimatorBase::PlayOnEnable),
           field("IsRelative", &AnimatorBase::IsRelative),
           field("RandomStartTime", &AnimatorBase::RandomStartTime),
           field("StartTime", &AnimatorBase::StartTime), field("Duration", &AnimatorBase::Duration),
           field("Ease", &AnimatorBase::Ease), field("LoopType", &AnimatorBase::LoopType),
           field("UpdateType", &AnimatorBase::UpdateType),
           field("UpdateFrameIndependant", &AnimatorBase::UpdateFrameIndependant),
           field("LoopCount", &AnimatorBase::LoopCount),
           method("StartAnimation", &AnimatorBase::StartAnimation),
           method("StopAnimation", &AnimatorBase::StopAnimation),
           method("ResetValues", &AnimatorBase::ResetValues));

void AnimatorBase::OnCreate() {
  // Replaces the authored StartTime on creation only, so later restarts of the object keep the
  // same phase.
  if (RandomStartTime) StartTime = sky::Random::Range(0.0f, 1.0f);
}

void AnimatorBase::OnFirstTick() {
  SetRestartAction();
}

void AnimatorBase::OnEnable() {
  // ResetValues is virtual, so the derived version is the one that runs on a game reset.
  GameManagerBase::OnGameReset.Add(this, &AnimatorBase::ResetValues);
  ResetValues();
  if (PlayOnEnable) StartAnimation();
}

void AnimatorBase::OnDisable() {
  GameManagerBase::OnGameReset.Remove(this, &AnimatorBase::ResetValues);
  StopAnimation();
}

void AnimatorBase::StopPlacementTweens() {
  sky::Tweens::KillByTarget(Object(), true);
}

void AnimatorBase::ResetValues() {
  StopPlacementTweens();
}
void AnimatorBase::StartAnimation() {
  StopPlacementTweens();
}
void AnimatorBase::StopAnimation() {
  StopPlacementTweens();
}

// An animator left at k_NoId keeps its tween untagged, and an inactive tween is not tagged either.
void AnimatorBase::SetId(sky::Tween& i_Tween) {
  if (i_Tween.IsActive() && Id != k_NoId) i_Tween.SetId(Id);
}

// A StartTime of 0.25 with a Duration of 2 moves the tween to 0.5 on its time line.
void AnimatorBase::Play(sky::Tween i_Tween) {
  i_Tween.SetEase(Ease).SetLoops(LoopCount, LoopType);
  Tween = i_Tween;
  SetId(Tween);
  // 0 and 1 both start at the beginning of a cycle.
  if (StartTime > 0 && StartTime < 1) Tween.Goto(StartTime * Duration, true);
}
