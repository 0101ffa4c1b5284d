/*
 * Signs a listener up with its engine's AudioSystem on enable and takes it out on disable.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"

namespace sky {

void AudioListener::OnEnable() {
  system_ = &AudioSystem::Of(Object().Owner());
  system_->Add(*this);
}

void AudioListener::OnDisable() {
  if (system_) system_->Remove(*this);
  system_ = nullptr;
}

}  // namespace sky
