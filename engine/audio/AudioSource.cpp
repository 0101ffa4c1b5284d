/*
 * Turns the component's public fields and play calls into voices on the AudioSystem's current
 * device: a main voice made at the first Play, and a pool of one-shot voices reused once they fall
 * silent. Sync carries changed fields to the device. During the game's pause, voices due to sound
 * sit paused in held_ until SetHeld(false) resumes them. Voice ids belong to one device, so
 * ReleaseVoices has to run before that device is replaced.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"

namespace sky {
namespace {
// Overlapping one-shots per source; a further one replaces the oldest.
constexpr std::size_t kMaxShots = 8;
}  // namespace

VoiceSettings AudioSource::Settings() const {
  return {volume, pitch, mute, loop, spatial, minDistance, maxDistance};
}

// The fields are public and may change without a setter, so Update runs this each frame; comparing
// with applied_ keeps unchanged settings from reaching the device.
void AudioSource::Sync() {
  if (!system_) return;
  const VoiceSettings base = Settings();
  if (base == applied_) return;
  applied_ = base;
  AudioDevice& device = system_->Device();
  if (main_) device.Configure(main_, base);
  for (const Shot& shot : shots_) {
    VoiceSettings s = base;
    // A source volume of 0.5 and a shot scale of 0.4 give 0.2.
    s.volume *= shot.scale;
    s.loop = false;
    device.Configure(shot.id, s);
  }
}

VoiceId AudioSource::NewVoice() {
  AudioDevice& device = system_->Device();
  const VoiceId id = device.CreateVoice(Object().Name());
  if (id && spatial) device.SetPosition(id, Object().Position());
  return id;
}

// A voice started during the hold is paused at once and listed, so it first sounds when the hold
// ends.
void AudioSource::Started(VoiceId voice) {
  if (!holding_) return;
  system_->Device().Pause(voice);
  held_.push_back(voice);
}

bool AudioSource::Sounds(VoiceId voice) const {
  return voice && system_->Device().IsPlaying(voice);
}

void AudioSource::Play(double seconds) {
  if (!system_ || !clip) return;
  Sync();
  if (!main_) {
    main_ = NewVoice();
    if (!main_) return;
    // Sync ran while there was no main voice, so the new one has not had its settings yet.
    system_->Device().Configure(main_, applied_);
  }
  // Started lists the voice again while holding; dropping the old entry first keeps it from being
  // listed twice.
  std::erase(held_, main_);
  system_->Device().Start(main_, *clip, seconds);
  Started(main_);
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
  if (!system_ || !oneShot) return;
  Sync();
  AudioDevice& device = system_->Device();
  Shot* shot = nullptr;
  // A held voice is not sounding either, but it still has to carry on, so its slot does not count
  // as free.
  for (Shot& s : shots_)
    if (!Sounds(s.id) && std::find(held_.begin(), held_.end(), s.id) == held_.end()) shot = &s;
  if (!shot && shots_.size() < kMaxShots) {
    const VoiceId id = NewVoice();
    if (!id) return;
    shot = &shots_.emplace_back(Shot{id, 1});
  }
  // With all eight slots busy, nextShot_ walks round them: 0, 1, up to 7, then 0 again.
  if (!shot) shot = &shots_[nextShot_++ % shots_.size()];
  shot->scale = volumeScale;
  VoiceSettings s = applied_;
  s.volume *= volumeScale;
  s.loop = false;
  std::erase(held_, shot->id);
  device.Configure(shot->id, s);
  device.Start(shot->id, *oneShot);
  Started(shot->id);
}

void AudioSource::Pause() {
  if (!system_ || !main_) return;
  // Off the held list, the voice stays paused when the game's pause ends.
  std::erase(held_, main_);
  system_->Device().Pause(main_);
}

void AudioSource::Resume() {
  if (!system_ || !main_) return;
  // Only listed for now; SetHeld(false) does the actual resuming.
  if (holding_) {
    if (std::find(held_.begin(), held_.end(), main_) == held_.end()) held_.push_back(main_);
    return;
  }
  system_->Device().Resume(main_);
}

void AudioSource::Stop() {
  if (!system_) return;
  AudioDevice& device = system_->Device();
  if (main_) device.Stop(main_);
  for (const Shot& shot : shots_) device.Stop(shot.id);
  held_.clear();
}

bool AudioSource::IsPlaying() const {
  if (!system_) return false;
  if (!held_.empty() || Sounds(main_)) return true;
  return std::any_of(shots_.begin(), shots_.end(), [&](const Shot& s) { return Sounds(s.id); });
}

double AudioSource::PlaybackTime() const {
  return system_ && main_ ? system_->Device().PlaybackTime(main_) : 0.0;
}

void AudioSource::SetVolume(float value) {
  volume = value;
  Sync();
}

void AudioSource::SetPitch(float value) {
  pitch = value;
  Sync();
}

void AudioSource::SetMute(bool value) {
  mute = value;
  Sync();
}

void AudioSource::OnEnable() {
  system_ = &AudioSystem::Of(Object().Owner());
  // Add comes before Play: it may set the hold, and Play then starts the clip paused.
  system_->Add(*this);
  if (playOnEnable) Play();
}

void AudioSource::OnDisable() {
  // Sounding one-shots leave shots_ for the system before ReleaseVoices destroys what remains.
  if (system_)
    std::erase_if(shots_, [&](const Shot& shot) {
      if (!Sounds(shot.id)) return false;
      system_->Adopt(shot.id);
      return true;
    });
  ReleaseVoices();
  if (system_) system_->Remove(*this);
  system_ = nullptr;
  holding_ = false;
}

void AudioSource::Update() {
  Sync();
  if (!spatial) return;
  AudioDevice& device = system_->Device();
  const Vec3 position = Object().Position();
  if (main_) device.SetPosition(main_, position);
  for (const Shot& shot : shots_) device.SetPosition(shot.id, position);
}

void AudioSource::ReleaseVoices() {
  if (!system_) return;
  AudioDevice& device = system_->Device();
  if (main_) device.DestroyVoice(main_);
  for (const Shot& shot : shots_) device.DestroyVoice(shot.id);
  main_ = 0;
  shots_.clear();
  held_.clear();
  nextShot_ = 0;
  applied_ = VoiceSettings{};
}

void AudioSource::SetHeld(bool held) {
  if (held == holding_ || !system_) return;
  holding_ = held;
  AudioDevice& device = system_->Device();
  if (held) {
    for (VoiceId voice : {main_})
      if (Sounds(voice)) held_.push_back(voice);
    for (const Shot& shot : shots_)
      if (Sounds(shot.id)) held_.push_back(shot.id);
    for (VoiceId voice : held_) device.Pause(voice);
  } else {
    for (VoiceId voice : held_) device.Resume(voice);
    held_.clear();
  }
}

}  // namespace sky
