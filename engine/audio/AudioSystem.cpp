/*
 * Runs the audio step of each frame over the enabled sources and listeners, which register through
 * Add and Remove and are held here as plain pointers. Pause changes reach the sources first, then
 * the listener moves, the sources update, finished adopted voices go, and the device updates last.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"

namespace sky {

AudioSystem::AudioSystem() : device_(std::make_unique<NullAudioDevice>()) {}

AudioSystem::~AudioSystem() {
  // Runs before the members are destroyed, so the device still exists while sources give back
  // their voices.
  for (AudioSource* source : sources_) source->ReleaseVoices();
}

AudioSystem& AudioSystem::Of(Engine& engine) {
  return engine.System<AudioSystem>();
}

std::unique_ptr<AudioDevice> AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
  // Voice ids belong to the device that made them, so all are released before the swap.
  for (AudioSource* source : sources_) source->ReleaseVoices();
  for (VoiceId voice : adopted_) device_->DestroyVoice(voice);
  adopted_.clear();
  std::swap(device_, device);
  return device;
}

void AudioSystem::OnAfterAfterTicks(float, float unscaledDelta) {
  const bool paused = Owner().Time().timeScale <= 0;
  // Sources are told only when the pause state changes, not every frame.
  if (paused != gamePaused_) {
    gamePaused_ = paused;
    for (AudioSource* source : sources_)
      if (!source->playsWhilePaused) source->SetHeld(paused);
  }
  if (!listeners_.empty()) {
    const SceneObject& ears = listeners_.front()->Object();
    device_->SetListener(ears.Position(), ears.Forward(), ears.Up());
  }
  for (AudioSource* source : sources_) source->Update();
  std::erase_if(adopted_, [&](VoiceId voice) {
    if (device_->IsPlaying(voice)) return false;
    device_->DestroyVoice(voice);
    return true;
  });
  device_->Update(unscaledDelta);
}

void AudioSystem::Adopt(VoiceId voice) {
  adopted_.push_back(voice);
}

void AudioSystem::Add(AudioSource& source) {
  sources_.push_back(&source);
  // A source enabled during a pause missed that change, so it is held here.
  if (gamePaused_ && !source.playsWhilePaused) source.SetHeld(true);
}

void AudioSystem::Remove(AudioSource& source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), &source), sources_.end());
}

void AudioSystem::Add(AudioListener& listener) {
  listeners_.push_back(&listener);
}

void AudioSystem::Remove(AudioListener& listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener), listeners_.end());
}

}  // namespace sky
