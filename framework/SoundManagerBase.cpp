/*
 * Plays clips on the three channels and keeps their mute state in step with the stored switches. A
 * mute change is written to the storage manager first and then applied to the channels, which also
 * happens once on awake so that the saved choice holds from the start. While enabled, the manager
 * listens for the game reset, whose handler is empty here and left to overrides.
 */
#include "framework/SoundManagerBase.h"

#include "engine/assets/Fields.h"
#include "framework/ExecutionOrder.h"
#include "framework/GameManagerBase.h"
#include "framework/SoundManager.h"
#include "framework/StorageManager.h"

bool SoundManagerBase::GetIsMusicMuted() const {
  return StorageManager::Instance()->GetIsMusicMuted();
}

void SoundManagerBase::SetIsMusicMuted(bool value) {
  StorageManager::Instance()->SetIsMusicMuted(value);
}

bool SoundManagerBase::GetIsSFXMuted() const {
  return StorageManager::Instance()->GetIsSFXMuted();
}

void SoundManagerBase::SetIsSFXMuted(bool value) {
  StorageManager::Instance()->SetIsSFXMuted(value);
}

void SoundManagerBase::OnAwakeEvent() {
  Singleton::OnAwakeEvent();
  UpdateAudioSourcesMuteState();
}

void SoundManagerBase::OnFirstTick() {
  Singleton::OnFirstTick();
}

void SoundManagerBase::OnDisable() {
  Singleton::OnDisable();
  // Pairs with the Add in OnEnable; the event is static and would otherwise keep a disabled
  // manager among its listeners.
  GameManagerBase::OnGameReset.Remove(this, &SoundManagerBase::OnGameReset);
}

void SoundManagerBase::OnEnable() {
  GameManagerBase::OnGameReset.Add(this, &SoundManagerBase::OnGameReset);
}

void SoundManagerBase::OnGameReset() {}

void SoundManagerBase::PlayUIClickSound() {
  if (SFXUIAudioSource) SFXUIAudioSource->PlayOneShot(UIClickSFX.Get(), 1);
}

void SoundManagerBase::PlaySFX(sky::AudioClip* i_AudioClip, float i_VolumeScale) {
  // The mute switch is not read here; silence comes from the mute set on the channel itself.
  if (i_VolumeScale > 0 && SFXGameAudioSource)
    SFXGameAudioSource->PlayOneShot(i_AudioClip, i_VolumeScale);
}

void SoundManagerBase::PlayMusic(sky::AudioClip* i_AudioClip) {
  // The clip must be set first, since PlayMusic plays whatever the source holds.
  if (MusicSource) MusicSource->clip = i_AudioClip;
  PlayMusic();
}

void SoundManagerBase::PlayMusic() {
  if (MusicSource) MusicSource->Play();
}

void SoundManagerBase::ToggleMusicMute() {
  SetMusicMute(!GetIsMusicMuted());
}

void SoundManagerBase::SetMusicMute(bool i_IsMute) {
  // Stored before the update, which reads the switch back from storage and would otherwise apply
  // the old value.
  SetIsMusicMuted(i_IsMute);
  UpdateAudioSourcesMuteState();
}

void SoundManagerBase::ToggleSFXMute() {
  SetSFXMute(!GetIsSFXMuted());
}

void SoundManagerBase::SetSFXMute(bool i_IsMute) {
  SetIsSFXMuted(i_IsMute);
  UpdateAudioSourcesMuteState();
}

void SoundManagerBase::UpdateAudioSourcesMuteState() {
  if (MusicSource) MusicSource->SetMute(GetIsMusicMuted());
  // Both effect channels follow the switch only when the interface channel is assigned.
  if (!SFXUIAudioSource) return;
  const bool muted = GetIsSFXMuted();
  if (SFXGameAudioSource) SFXGameAudioSource->SetMute(muted);
  SFXUIAudioSource->SetMute(muted);
}
