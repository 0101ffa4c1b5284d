/*
 * Plays a clip once a label's text has stopped changing, by comparing the text each frame with the
 * last one seen.
 */
#include "sound/ScoreChime.h"

#include "engine/assets/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "framework/SoundManager.h"

SKY_REGISTER_COMPONENT(ScoreChime);
SKY_FIELDS(ScoreChime, field("label", &ScoreChime::label), field("clip", &ScoreChime::clip),
           field("volume", &ScoreChime::volume), field("settleTime", &ScoreChime::settleTime));

void ScoreChime::OnFirstTick() {
  if (!label) label = Object().GetComponent<sky::Label>();
  // What the scene starts with is not a change.
  if (label) shown_ = label->text;
}

void ScoreChime::OnTick() {
  if (!label) return;
  // Every change restarts the wait, so a score counting up step by step chimes once, after its
  // last step.
  if (label->text != shown_) {
    shown_ = label->text;
    settling_ = settleTime;
  }
  // Below zero means no chime is pending.
  if (settling_ < 0) return;
  settling_ -= sky::Time::Delta();
  if (settling_ >= 0) return;
  if (SoundManager* manager = SoundManager::Instance()) manager->PlaySFX(clip.Get(), volume, 1);
}
