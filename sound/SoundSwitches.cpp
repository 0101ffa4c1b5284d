/*
 * Reads the effects switch through the sound manager, counting effects as audible while no manager
 * exists, and passes changes on to a source.
 */
#include "sound/SoundSwitches.h"

#include "framework/SoundManager.h"

namespace SoundSwitches {

bool EffectsMuted() {
  SoundManager* manager = SoundManager::Instance();
  return manager && manager->GetIsSFXMuted();
}

void EffectsMuteFollower::Follow(sky::AudioSource& source) {
  const bool muted = EffectsMuted();
  if (applied_ == muted) return;
  applied_ = muted;
  source.SetMute(muted);
}

}  // namespace SoundSwitches
