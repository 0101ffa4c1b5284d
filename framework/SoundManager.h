#pragma once
// The game's sound manager: the effect catalogue of the configuration asset (one category per
// game event, a variant picked at random per play) and effects played at a pitch.
#include <string>
#include <vector>

#include "engine/tween/Routine.h"
#include "framework/SoundManagerBase.h"
#include "framework/SoundParameters.h"

class SoundManager : public SoundManagerBase {
 public:
  using SoundManagerBase::PlaySFX;
  // Skipped while effects are muted or at a volume scale of 0 or below, pitch included. The
  // pitch stays on the game-effect channel for later one-shots.
  virtual void PlaySFX(sky::AudioClip* i_AudioClip, float i_VolumeScale, float i_Pitch);
  // A random variant of the category (which must hold one).
  void PlaySFX(const SFXDataCategory& i_Data);

  // Each does nothing when its category is empty.
  void PlayDragEnter();
  void PlayDragExit();
  void PlayMerge();
  void PlayBomb();
  void PlayFlyPP();
  void PlayLevelComplete();
  void PlayPowerUp();
  // The words of the cheer played, or "" (and nothing played) when there is none.
  std::string PlayMergeCheers();

 private:
  friend struct SoundManagerProbe;  // tests reach the queued play
  // The configuration's catalogue, fetched on every use; nullptr without a configuration.
  const SoundParametersEditor* m_SoundParameters() const;
  void PlayCategory(const SFXDataCategory& i_Data);
  // Plays the clip once per pitch, each after the previous one has finished.
  sky::Routine QuePlay(sky::AudioClip* i_Clip, float i_volume, std::vector<float> i_Pitch);
};
