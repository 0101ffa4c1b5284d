#pragma once
// What plays sound: voices (one playing clip each) with their settings, and the listener.
// Two backends: OpenAL Soft (OpenAlDevice.h) and a silent one that keeps time and records each
// play (NullAudioDevice.h). Positions are in the scene's left-handed space; a backend converts.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace sky {

class AudioClip;

using VoiceId = std::uint32_t;  // 0: none

struct VoiceSettings {
  float volume = 1;
  float pitch = 1;
  bool mute = false;
  bool loop = false;
  bool spatial = false;   // 3D: placed in the scene; 2D: at the listener
  float minDistance = 1;  // full volume up to here, then falling off
  float maxDistance = 500;
  bool operator==(const VoiceSettings&) const = default;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual const char* Name() const = 0;

  // `label` names the voice in records and logs (its source's object).
  virtual VoiceId CreateVoice(const std::string& label) = 0;
  virtual void DestroyVoice(VoiceId voice) = 0;
  virtual void Configure(VoiceId voice, const VoiceSettings& settings) = 0;
  virtual void SetPosition(VoiceId voice, const Vec3& position) = 0;

  // Starts `clip` `offset` seconds in (a silent clip plays nothing).
  virtual void Start(VoiceId voice, const AudioClip& clip, double offset = 0) = 0;
  virtual void Pause(VoiceId voice) = 0;
  virtual void Resume(VoiceId voice) = 0;
  virtual void Stop(VoiceId voice) = 0;
  // Sounding now: started, not paused, stopped or at its end.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // Seconds into the clip.
  virtual double PlaybackTime(VoiceId voice) const = 0;

  virtual void SetListener(const Vec3& position, const Vec3& forward, const Vec3& up) = 0;
  // Once per frame: refills streams, advances the null device's clock.
  virtual void Update(float unscaledDelta) = 0;
};

}  // namespace sky
