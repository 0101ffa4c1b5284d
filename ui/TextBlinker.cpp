/*
 * Tweens a label's colour towards Final and restores Initial on reset. Initial is also applied on
 * creation, replacing the label's authored colour.
 */
#include "ui/TextBlinker.h"

#include "engine/assets/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

SKY_REGISTER_COMPONENT(TextBlinker);
SKY_FIELDS(TextBlinker, inherit<AnimatorBase>(), field("Text", &TextBlinker::Text),
           field("Initial", &TextBlinker::Initial), field("Final", &TextBlinker::Final));

void TextBlinker::OnCreate() {
  AnimatorBase::OnCreate();
  if (!Text) {
    // Logged but not fatal: the other methods check Text again and leave the colour alone.
    sky::Log::Error("TextBlinker '" + Object().Name() + "' has no Text");
    return;
  }
  Text->color = Initial;
}

void TextBlinker::ResetValues() {
  AnimatorBase::ResetValues();
  if (Text) Text->color = Initial;
}

void TextBlinker::StartAnimation() {
  AnimatorBase::StartAnimation();
  sky::Label* label = Text.Get();
  if (!label) return;
  // The tween reads the label's current colour as its start; Initial is not reapplied here.
  Play(sky::Tweens::To([label] { return label->color; },
                       [label](const sky::Color& c) { label->color = c; }, Final, Duration)
           .SetTarget(*label));
}
