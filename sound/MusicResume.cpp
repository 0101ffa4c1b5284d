/*
 * Starts the music at the saved static position, then keeps that position up to date.
 */
#include "sound/MusicResume.h"

#include "engine/assets/Fields.h"
#include "engine/core/SceneObject.h"

SKY_REGISTER_COMPONENT(MusicResume);
SKY_FIELDS(MusicResume, field("source", &MusicResume::source));

void MusicResume::OnFirstTick() {
  if (!source) source = Object().GetComponent<sky::AudioSource>();
  if (source) source->Play(s_Position);
}

void MusicResume::OnTick() {
  // Saved only while playing, so a stopped source cannot overwrite it.
  if (source && source->IsPlaying()) s_Position = source->PlaybackTime();
}
