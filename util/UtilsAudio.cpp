// Utils' mute-all pair.
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "util/Utils.h"

void Utils::MuteAllAudioSources() {
  // Holds just the sources silenced here, so one that was already muted, or was not playing, is
  // not switched on later by UnMuteAllAudioSources.
  std::vector<sky::Ref<sky::AudioSource>> muted;
  for (sky::AudioSource* source : sky::Engine::Current().FindAll<sky::AudioSource>()) {
    if (!source->IsPlaying() || source->mute) continue;
    source->SetMute(true);
    muted.emplace_back(source);
  }
  m_AudioSources = std::move(muted);
}

void Utils::UnMuteAllAudioSources() {
  // No list has been stored yet. An empty list is a different case, logged below.
  if (!m_AudioSources) return;
  if (m_AudioSources->empty())
    sky::Log::Info(
        "Utils-UnMuteAllAudioSources: was called but found 0 AudioSources, please check if this "
        "behavior is correct.");
  // References that test false are skipped.
  for (const sky::Ref<sky::AudioSource>& source : *m_AudioSources)
    if (source) source->SetMute(false);
}
