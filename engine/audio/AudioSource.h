#pragma once
// Plays clips from its scene object: one main clip (Play, Pause, Stop) and any number of
// overlapping one-shots, all with the source's volume, pitch and mute. A 3D source follows its
// object; a 2D one sounds at the listener. While the game's time scale is 0 a source holds
// (pauses, then carries on where it was) unless it plays while paused (user-interface sounds).
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {

class AudioSystem;

class AudioSource : public Component {
 public:
  Ref<AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  bool playOnEnable = false;
  bool spatial = false;
  float minDistance = 1;
  float maxDistance = 500;
  bool playsWhilePaused = false;

  // Starts `clip` from the beginning, or `seconds` in (restarting it if it plays).
  void Play(double seconds = 0);
  void Pause();
  // Carries on after Pause.
  void Resume();
  // Stops the main clip and every one-shot.
  void Stop();
  // Plays `clip` once over whatever else sounds, at volume x volumeScale.
  void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1);
  // The main clip or a one-shot sounds (or is only held by the game's pause).
  bool IsPlaying() const;
  // Seconds into the main clip.
  double PlaybackTime() const;

  void SetVolume(float value);
  void SetPitch(float value);
  void SetMute(bool value);

  void OnEnable() override;
  void OnDisable() override;

  // Host-internal, from AudioSystem: once per frame, and around device changes and pauses.
  void Update();
  void ReleaseVoices();
  void SetHeld(bool held);

 private:
  struct Shot {
    VoiceId id = 0;
    float scale = 1;
  };

  VoiceSettings Settings() const;
  // Pushes changed settings to every voice.
  void Sync();
  VoiceId NewVoice();
  void Started(VoiceId voice);
  bool Sounds(VoiceId voice) const;

  AudioSystem* system_ = nullptr;
  VoiceId main_ = 0;
  std::vector<Shot> shots_;
  std::size_t nextShot_ = 0;
  std::vector<VoiceId> held_;  // paused by the game's pause, to carry on with it
  bool holding_ = false;
  VoiceSettings applied_;
};

}  // namespace sky
