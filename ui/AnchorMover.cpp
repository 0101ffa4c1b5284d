/*
 * Tweens the anchored position of the object's RectTransform from the captured position towards
 * FinalPosition, with ease, loops and phase applied by the base class's Play. Init runs from both
 * OnCreate and ResetValues, so the position is captured before the first reset could write it.
 */
#include "ui/AnchorMover.h"

#include "engine/assets/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

SKY_REGISTER_COMPONENT(AnchorMover);
SKY_FIELDS(AnchorMover, inherit<AnimatorBase>(),
           field("FinalPosition", &AnchorMover::FinalPosition));

void AnchorMover::Init() {
  // The flag is set before the lookup, so a missing RectTransform is reported once and not
  // searched for again.
  if (m_WasInit) return;
  m_WasInit = true;
  m_Rect = Object().GetComponent<sky::RectTransform>();
  if (!m_Rect) {
    sky::Log::Error("AnchorMover '" + Object().Name() + "' has no RectTransform");
    return;
  }
  m_InitialPosition = m_Rect->AnchoredPosition3D();
}

void AnchorMover::OnCreate() {
  AnimatorBase::OnCreate();
  Init();
}

void AnchorMover::ResetValues() {
  AnimatorBase::ResetValues();
  Init();
  if (m_Rect) m_Rect->SetAnchoredPosition3D(m_InitialPosition);
}

void AnchorMover::StartAnimation() {
  AnimatorBase::StartAnimation();
  // Goes back to the captured position first; otherwise a relative restart would add its offset to
  // wherever the last run ended.
  ResetValues();
  sky::RectTransform* rect = m_Rect.Get();
  if (!rect) return;
  // The object is the target, so the base stop finds this tween with the other placements.
  sky::Tween tween = sky::Tweens::To([rect] { return rect->AnchoredPosition3D(); },
                                     [rect](const sky::Vec3& p) { rect->SetAnchoredPosition3D(p); },
                                     FinalPosition, Duration)
                         .SetTarget(Object())
                         .SetRelative(IsRelative);
  Play(tween);
}
