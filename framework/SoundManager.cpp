/*
 * Picks and plays the game's sound effects. The event methods fetch the catalogue from the
 * configuration, skip an empty category and otherwise let the category overload of PlaySFX draw a
 * variant; its clip, volume and pitch go to the three-argument overload, which checks volume and
 * mute. Cheers take the same last step but also hand back their words. These effects share the
 * game-effect channel, and with it that channel's pitch.
 */
#include "framework/SoundManager.h"

#include "engine/assets/Fields.h"
#include "engine/tween/RoutineSystem.h"
#include "framework/ExecutionOrder.h"
#include "framework/GameConfig.h"
#include "util/ExtensionMethods.h"

SKY_REGISTER_COMPONENT_ORDERED(SoundManager, eExecutionOrder::SoundManager);
// PlayMusic is overloaded, so the cast is needed to select the version without arguments.
SKY_FIELDS(SoundManager, field("DontDestroyLoad", &SoundManager::DontDestroyLoad),
           field("m_IsSingletonLogsEnabled", &SoundManager::m_IsSingletonLogsEnabled),
           field("MusicSource", &SoundManager::MusicSource),
           field("SFXGameAudioSource", &SoundManager::SFXGameAudioSource),
           field("SFXUIAudioSource", &SoundManager::SFXUIAudioSource),
           field("UIClickSFX", &SoundManager::UIClickSFX),
           method("PlayUIClickSound", &SoundManager::PlayUIClickSound),
           method("PlayMusic", static_cast<void (SoundManager::*)()>(&SoundManager::PlayMusic)),
           method("ToggleMusicMute", &SoundManager::ToggleMusicMute),
           method("SetMusicMute", &SoundManager::SetMusicMute),
           method("ToggleSFXMute", &SoundManager::ToggleSFXMute),
           method("SetSFXMute", &SoundManager::SetSFXMute),
           method("PlayDragEnter", &SoundManager::PlayDragEnter),
           method("PlayDragExit", &SoundManager::PlayDragExit),
           method("PlayMerge", &SoundManager::PlayMerge),
           method("PlayBomb", &SoundManager::PlayBomb),
           method("PlayFlyPP", &SoundManager::PlayFlyPP),
           method("PlayLevelComplete", &SoundManager::PlayLevelComplete),
           method("PlayPowerUp", &SoundManager::PlayPowerUp));

// With no configuration this gives nullptr, which the play methods treat like an empty category.
const SoundParametersEditor* SoundManager::m_SoundParameters() const {
  GameConfig* config = GameConfig::Instance();
  return config ? &config->SoundParameters : nullptr;
}

void SoundManager::PlaySFX(sky::AudioClip* i_AudioClip, float i_VolumeScale, float i_Pitch) {
  // These checks come before SetPitch, so a skipped effect leaves the channel's pitch untouched.
  if (i_VolumeScale <= 0 || GetIsSFXMuted() || !SFXGameAudioSource) return;
  SFXGameAudioSource->SetPitch(i_Pitch);
  SFXGameAudioSource->PlayOneShot(i_AudioClip, i_VolumeScale);
}

void SoundManager::PlaySFX(const SFXDataCategory& i_Data) {
  // Clips must hold at least one variant here; PlayCategory is the entry that checks for it.
  const SFXData data = ExtensionMethods::GetRandomItem(i_Data.Clips);
  PlaySFX(data.Clip.Get(), data.Volume, data.Pitch);
}

void SoundManager::PlayCategory(const SFXDataCategory& i_Data) {
  if (!i_Data.Clips.empty()) PlaySFX(i_Data);
}

void SoundManager::PlayDragEnter() {
  if (auto* p = m_SoundParameters()) PlayCategory(p->EnterDrag);
}

void SoundManager::PlayDragExit() {
  if (auto* p = m_SoundParameters()) PlayCategory(p->ExitDrag);
}

void SoundManager::PlayMerge() {
  if (auto* p = m_SoundParameters()) PlayCategory(p->Merge);
}

void SoundManager::PlayBomb() {
  if (auto* p = m_SoundParameters()) PlayCategory(p->Bomb);
}

// The flight effect shares the level-complete category.
void SoundManager::PlayFlyPP() {
  if (auto* p = m_SoundParameters()) PlayCategory(p->LevelComplete);
}

void SoundManager::PlayLevelComplete() {
  if (auto* p = m_SoundParameters()) PlayCategory(p->LevelComplete);
}

void SoundManager::PlayPowerUp() {
  if (auto* p = m_SoundParameters()) PlayCategory(p->UsePowerUps);
}

std::string SoundManager::PlayMergeCheers() {
  const SoundParametersEditor* p = m_SoundParameters();
  if (!p || p->MergeCheers.Clips.empty()) return "";
  const SFXCheerData cheer = ExtensionMethods::GetRandomItem(p->MergeCheers.Clips);
  Instance()->PlaySFX(cheer.Clip.Get(), cheer.Volume, cheer.Pitch);
  // The words are returned even when PlaySFX skipped the sound because effects are muted or the
  // cheer's volume is 0.
  return cheer.Text;
}

// The pitches are taken by value because the routine goes on after the call has returned, when a
// referenced list could be gone. The clip is a bare pointer and must outlive the routine. Pitches
// {1, 1.5} play the clip at 1, wait for the channel to stop, then play it at 1.5.
sky::Routine SoundManager::QuePlay(sky::AudioClip* i_Clip, float i_volume,
                                   std::vector<float> i_Pitch) {
  for (float pitch : i_Pitch) {
    PlaySFX(i_Clip, i_volume, pitch);
    // The wait watches the channel, not this one clip. It also ends when the channel is gone, and
    // the remaining passes then play nothing.
    co_await sky::WaitUntil(
        [this] { return !SFXGameAudioSource || !SFXGameAudioSource->IsPlaying(); });
  }
}

void SFXData::Play() {
  SoundManager::Instance()->PlaySFX(Clip.Get(), Volume, Pitch);
}

void SFXCheerData::Play() {
  SoundManager::Instance()->PlaySFX(Clip.Get(), Volume, Pitch);
}
