#pragma once
// The stored sound switches as the game's own sound components follow them: their sources are
// not the sound manager's channels, so they watch the effects switch themselves.
#include <optional>

#include "engine/audio/AudioSource.h"

namespace SoundSwitches {

// True while the player has muted effects ("IsSFXMuted").
bool EffectsMuted();
// Sets a source's mute when the effects switch changes (and the first time), never in between,
// so that a mute from elsewhere (muting every source at once) holds until the player toggles.
class EffectsMuteFollower {
 public:
  void Follow(sky::AudioSource& source);

 private:
  std::optional<bool> applied_;
};

}  // namespace SoundSwitches
