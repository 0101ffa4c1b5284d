/*
 * Keeps a table of voices with clocks instead of making sound. Start sets a voice's length and
 * time, Update moves the time on by the frame's delta times the pitch, and at the end the voice
 * wraps or stops. Calls with an id not in the table do nothing.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

namespace sky {

VoiceId NullAudioDevice::CreateVoice(const std::string& label) {
  // Ids count up from 1, which leaves 0 to mean no voice.
  const VoiceId id = next_++;
  voices_[id].label = label;
  return id;
}

void NullAudioDevice::DestroyVoice(VoiceId voice) {
  voices_.erase(voice);
}

void NullAudioDevice::Configure(VoiceId voice, const VoiceSettings& settings) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.settings = settings;
}

void NullAudioDevice::SetPosition(VoiceId voice, const Vec3& position) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.position = position;
}

void NullAudioDevice::Start(VoiceId voice, const AudioClip& clip, double offset) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  Voice& v = it->second;
  v.clip = &clip;
  v.length = clip.Length();
  // An offset past the end wraps: 7 s into a 3 s clip starts at 1 s. Negative offsets start at 0,
  // and the length check avoids fmod by zero, which gives NaN.
  v.time = v.length > 0 ? std::fmod(std::max(offset, 0.0), v.length) : 0;
  v.paused = false;
  v.started = !clip.IsSilent();
  // Silent clips leave the voice stopped and are not recorded as plays.
  if (!v.started || !recordsPlays_) return;
  const std::string name = clip.Path().empty() ? clip.File() : clip.Path();
  plays_.push_back(
      {name, v.label, v.settings.volume, v.settings.pitch, v.settings.mute, Time::Now()});
}

void NullAudioDevice::Pause(VoiceId voice) {
  if (auto it = voices_.find(voice); it != voices_.end() && it->second.started)
    it->second.paused = true;
}

void NullAudioDevice::Resume(VoiceId voice) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = false;
}

void NullAudioDevice::Stop(VoiceId voice) {
  if (auto it = voices_.find(voice); it != voices_.end()) {
    it->second.started = false;
    it->second.paused = false;
    it->second.time = 0;
  }
}

bool NullAudioDevice::IsPlaying(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && v->started && !v->paused;
}

double NullAudioDevice::PlaybackTime(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->time : 0.0;
}

void NullAudioDevice::SetListener(const Vec3& position, const Vec3&, const Vec3&) {
  listener_ = position;
}

void NullAudioDevice::Update(float unscaledDelta) {
  for (auto& [id, v] : voices_) {
    if (!v.started || v.paused) continue;
    // A negative pitch halts the clock instead of running it backwards.
    v.time += double(unscaledDelta) * std::max(v.settings.pitch, 0.0f);
    if (v.time < v.length) continue;
    if (v.settings.loop && v.length > 0) {
      // Keeps the overshoot, so loops do not drift: 2.2 s in a 2 s clip becomes 0.2 s, not 0.
      v.time = std::fmod(v.time, v.length);
    } else {
      v.started = false;
      v.time = 0;
    }
  }
}

const NullAudioDevice::Voice* NullAudioDevice::Find(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

}  // namespace sky
