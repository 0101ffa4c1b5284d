// Designer fields of the audio components, for scene files.
#include "engine/assets/Fields.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"

namespace sky {

SKY_REGISTER_COMPONENT(AudioSource);
// The voice ids, the held list and the system pointer stay out: OnEnable, OnDisable and the play
// calls build and clear them at run time.
SKY_FIELDS(AudioSource, field("clip", &AudioSource::clip), field("volume", &AudioSource::volume),
           field("pitch", &AudioSource::pitch), field("loop", &AudioSource::loop),
           field("mute", &AudioSource::mute), field("playOnEnable", &AudioSource::playOnEnable),
           field("spatial", &AudioSource::spatial), field("minDistance", &AudioSource::minDistance),
           field("maxDistance", &AudioSource::maxDistance),
           field("playsWhilePaused", &AudioSource::playsWhilePaused));

SKY_REGISTER_COMPONENT(AudioListener);
// Empty because a listener's one member is its system pointer, set on enable.
SKY_FIELDS(AudioListener);

}  // namespace sky
