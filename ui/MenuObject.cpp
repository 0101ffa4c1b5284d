/*
 * Plays an element's show and hide animations as one tween at a time, held in m_Tween.
 * startAnimation captures the resting look on first use, ends the previous tween, then lets Fade,
 * MoveAnchor or Scale build the new one, to which it adds ease, delay and real time. A show sets
 * its start value and runs to the resting look; a hide runs from the current value.
 * MoveRestingPlace changes that look later and relies on m_Showing to decide whether the element
 * must follow now.
 */
#include "ui/MenuObject.h"

#include "engine/assets/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

SKY_REGISTER_COMPONENT(MenuObject);
SKY_ENUM_NAMES(AnimationData::eType, {"Fade", AnimationData::eType::Fade},
               {"MoveAnchor", AnimationData::eType::MoveAnchor},
               {"Scale", AnimationData::eType::Scale}, {"EnableGO", AnimationData::eType::EnableGO},
               {"DisableGO", AnimationData::eType::DisableGO});
SKY_FIELDS(AnimationData, field("Type", &AnimationData::Type), field("Time", &AnimationData::Time),
           field("Delay", &AnimationData::Delay), field("Ease", &AnimationData::Ease),
           field("Position", &AnimationData::Position),
           field("TargetObject", &AnimationData::TargetObject));
SKY_FIELDS(MenuObject, field("m_ShowAnimationOnEnable", &MenuObject::m_ShowAnimationOnEnable),
           field("m_ShowAnimation", &MenuObject::m_ShowAnimation),
           field("m_HideAnimation", &MenuObject::m_HideAnimation),
           method("StartShowAnimation", &MenuObject::StartShowAnimation),
           method("StartHideAnimation", &MenuObject::StartHideAnimation));

void MenuObject::OnEnable() {
  if (m_ShowAnimationOnEnable) startAnimation(true);
}

void MenuObject::OnDisable() {
  m_Tween.Kill(false);
}

void MenuObject::startAnimation(bool i_IsShow) {
  if (!m_DefaultData) {
    // Captured at the first show or hide, before either changes the element; a later capture could
    // take a half-animated value for the resting one.
    m_DefaultData = std::make_unique<DefaultData>(Object());
    if (!m_DefaultData->Rect)
      sky::Log::Error("MenuObject '" + Object().Name() + "' has no RectTransform");
  }
  m_Tween.Kill(false);
  // Emptied so that the check at the end sees a tween made by this call, not the previous one:
  // Fade and MoveAnchor make none when they find nothing to animate.
  m_Tween = sky::Tween();
  m_Showing = i_IsShow;
  const AnimationData& data = i_IsShow ? m_ShowAnimation : m_HideAnimation;
  // Puts back what an earlier hide of another type changed, such as a zero scale before a fade in.
  if (i_IsShow) m_DefaultData->SetDefaultData();
  switch (data.Type) {
    case AnimationData::eType::Fade:
      Fade(i_IsShow, data);
      break;
    case AnimationData::eType::MoveAnchor:
      MoveAnchor(i_IsShow, data);
      break;
    case AnimationData::eType::Scale:
      Scale(i_IsShow, data);
      break;
    case AnimationData::eType::EnableGO:
    case AnimationData::eType::DisableGO:
      if (data.TargetObject)
        data.TargetObject->SetActive(data.Type == AnimationData::eType::EnableGO);
      // Switching happens at once; Time, Delay and Ease play no part in it.
      return;
  }
  if (m_Tween.IsActive()) m_Tween.SetEase(data.Ease).SetDelay(data.Delay).SetRealTime();
}

void MenuObject::MoveRestingPlace(sky::Vec2 i_Position, sky::Vec3 i_Scale) {
  // Not shown yet: the first show captures the place as it is then.
  if (!m_DefaultData) return;
  m_DefaultData->Position = i_Position;
  m_DefaultData->Scale = i_Scale;
  // A hidden or hiding element is left alone, as its next show ends at the new place anyway.
  if (!m_Showing) return;
  // The running tween still aims at the old place, so the show begins again from its start value,
  // delay included.
  if (m_Tween.IsActive())
    startAnimation(true);
  else
    m_DefaultData->SetDefaultData();
}

void MenuObject::Fade(bool i_IsShow, const AnimationData& i_Data) {
  // The image first, then the label, then the group: the first that exists fades.
  float* alpha = nullptr;
  sky::RefTarget* target = nullptr;
  if (sky::Image* image = m_DefaultData->Image.Get()) {
    alpha = &image->color.a;
    target = image;
  } else if (sky::Label* label = m_DefaultData->Label.Get()) {
    alpha = &label->color.a;
    target = label;
  } else if (sky::CanvasGroup* group = m_DefaultData->AlphaGroup.Get()) {
    alpha = &group->alpha;
    target = group;
  }
  if (!alpha) return;
  // Set now rather than by the tween, so the element is already invisible during the delay.
  if (i_IsShow) *alpha = 0;
  const float end = i_IsShow ? m_DefaultData->Alpha : 0.0f;
  // Both lambdas keep a bare pointer into the component, so the tween must not outlive it.
  m_Tween = sky::Tweens::To([alpha] { return *alpha; }, [alpha](float a) { *alpha = a; }, end,
                            i_Data.Time)
                .SetTarget(*target);
}

void MenuObject::MoveAnchor(bool i_IsShow, const AnimationData& i_Data) {
  sky::RectTransform* rect = m_DefaultData->Rect.Get();
  if (!rect) return;
  // With a resting place of (0, 0) and Position (0, -800), a show jumps to -800 and slides up to
  // 0; a hide slides from where it is to -800.
  if (i_IsShow) rect->anchoredPosition = i_Data.Position;
  const sky::Vec2 end = i_IsShow ? m_DefaultData->Position : i_Data.Position;
  m_Tween =
      sky::Tweens::To([rect] { return rect->anchoredPosition; },
                      [rect](const sky::Vec2& p) { rect->anchoredPosition = p; }, end, i_Data.Time)
          .SetTarget(Object());
}

void MenuObject::Scale(bool i_IsShow, const AnimationData& i_Data) {
  if (i_IsShow) Object().SetLocalScale(sky::Vec3(0));
  const sky::Vec3 end = i_IsShow ? m_DefaultData->Scale : sky::Vec3(0);
  m_Tween = sky::Tweens::Scale(Object(), end, i_Data.Time);
}
