#pragma once
// The one place through which the game plays sound: a music channel, a game-effect channel and
// a user-interface channel, and the two stored mute switches (music, effects) applied to them.
// The switches live in the settings store (through the storage manager); nothing is cached.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "framework/Singleton.h"

class SoundManager;

// The three channels, by number.
enum class eAudioSource : std::int32_t { Music = 0, Main = 1, Secondary = 2 };

class SoundManagerBase : public Singleton<SoundManager> {
 public:
  // Designer-set.
  sky::Ref<sky::AudioSource> MusicSource;
  sky::Ref<sky::AudioSource> SFXGameAudioSource;
  sky::Ref<sky::AudioSource> SFXUIAudioSource;
  sky::Ref<sky::AudioClip> UIClickSFX;

  // The stored switches ("IsMusicMuted", "IsSFXMuted").
  bool GetIsMusicMuted() const;
  void SetIsMusicMuted(bool value);
  bool GetIsSFXMuted() const;
  void SetIsSFXMuted(bool value);

  void OnAwakeEvent() override;
  void OnFirstTick() override;
  void OnDisable() override;

  // Own slots, in order.
  void OnEnable() override;
  virtual void OnGameReset();
  virtual void PlayUIClickSound();
  // Plays the clip once on the game-effect channel when the volume scale is above 0; the
  // channel's pitch stays as it is.
  virtual void PlaySFX(sky::AudioClip* i_AudioClip, float i_VolumeScale);
  virtual void PlayMusic(sky::AudioClip* i_AudioClip);
  virtual void PlayMusic();
  virtual void ToggleMusicMute();
  virtual void SetMusicMute(bool i_IsMute);
  virtual void ToggleSFXMute();
  virtual void SetSFXMute(bool i_IsMute);

 protected:
  void UpdateAudioSourcesMuteState();
};
