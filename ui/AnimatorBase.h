#pragma once
// Base of the decorative animators: the shared tween settings, a start on enable when asked,
// a stop on disable, and the object put back to its captured value on every game reset.
#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

class AnimatorBase : public sky::Component {
 public:
  static constexpr int k_NoId = -9999;

  int Id = k_NoId;
  bool PlayOnEnable = false;
  // The end value is an offset from the start value.
  bool IsRelative = false;
  // On creation StartTime becomes a random phase in [0, 1].
  bool RandomStartTime = false;
  // Fraction of one cycle at which the animation starts.
  float StartTime = 0;
  float Duration = 1;
  sky::Ease Ease = sky::Ease::Linear;
  sky::LoopKind LoopType = sky::LoopKind::Restart;
  // Only the scaler applies the clock and the real-time switch.
  sky::TweenClock UpdateType = sky::TweenClock::Frame;
  bool UpdateFrameIndependant = false;
  // -1 loops for ever.
  int LoopCount = -1;
  sky::Tween Tween;

  void OnCreate() override;
  void OnFirstTick() override;
  virtual void SetRestartAction() {}
  void OnEnable() override;
  void OnDisable() override;
  virtual void ResetValues();
  virtual void StartAnimation();
  virtual void StopAnimation();
  virtual void SetId(sky::Tween& i_Tween);

 protected:
  // Completes and ends every tween of this object's placement.
  void StopPlacementTweens();
  // Ease, loops and id, stored as the running tween, then the phase offset.
  void Play(sky::Tween i_Tween);
};
