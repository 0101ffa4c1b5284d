#pragma once
// Gives one screen element a show and a hide animation (fade, slide from an anchored position,
// scale, or switching another object) and plays the show each time the element is enabled, so
// opening a screen animates its contents in. Tweens run on real time.
#include <memory>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "ui/AnimationData.h"
#include "ui/DefaultData.h"

class MenuObject : public sky::Component {
 public:
  bool m_ShowAnimationOnEnable = true;
  AnimationData m_ShowAnimation;
  AnimationData m_HideAnimation;

  void OnEnable() override;
  void OnDisable() override;

  void StartShowAnimation() { startAnimation(true); }
  void StartHideAnimation() { startAnimation(false); }
  void startAnimation(bool i_IsShow);
  // The element's authored place changed (another screen shape): later shows end there, and a
  // show under way starts again towards it.
  void MoveRestingPlace(sky::Vec2 i_Position, sky::Vec3 i_Scale);

  float FullTimeShow() const { return m_ShowAnimation.Time + m_ShowAnimation.Delay; }
  float FullTimeHide() const { return m_HideAnimation.Time + m_HideAnimation.Delay; }
  const DefaultData* Defaults() const { return m_DefaultData.get(); }

 private:
  void Fade(bool i_IsShow, const AnimationData& i_Data);
  void MoveAnchor(bool i_IsShow, const AnimationData& i_Data);
  void Scale(bool i_IsShow, const AnimationData& i_Data);

  sky::Tween m_Tween;
  bool m_Showing = false;
  std::unique_ptr<DefaultData> m_DefaultData;
};
