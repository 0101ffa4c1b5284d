#include "sound/SoundSwitches.h"

#include "sound/SoundManager.h"

namespace SoundSwitches {

bool EffectsMuted() {
  SoundManager* manager = SoundManager::Instance();
  return manager && manager->GetIsSFXMuted();
}

void FollowEffectsMute(sky::AudioSource& source) {
  source.SetMute(EffectsMuted());
}

}  // namespace SoundSwitches
