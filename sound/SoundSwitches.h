#pragma once
// The stored sound switches as the game's own sound components follow them: their sources are
// not the sound manager's channels, so they read the effects switch themselves, every frame.
#include "engine/audio/AudioSource.h"

namespace SoundSwitches {

// True while the player has muted effects ("IsSFXMuted").
bool EffectsMuted();
// Sets the source's mute to the effects switch.
void FollowEffectsMute(sky::AudioSource& source);

}  // namespace SoundSwitches
