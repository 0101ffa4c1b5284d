#pragma once
// The sound effect catalogue kept inside the configuration asset: one category per game event,
// each a list of variants (one is picked at random per play). The asset owns the records; the
// sound manager only reads them. An empty list makes that effect silent.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"

class SFXData {
 public:
  sky::Ref<sky::AudioClip> Clip;
  // One-shot volume scale.
  float Volume = 0.5f;
  // Playback pitch multiplier; 1 leaves it unchanged.
  float Pitch = 1.0f;

 private:
  // Plays this variant through the shared sound manager; nothing calls it.
  void Play();
};

class SFXCheerData {
 public:
  sky::Ref<sky::AudioClip> Clip;
  float Volume = 0.5f;
  float Pitch = 1.0f;
  // The words that go with this cheer.
  std::string Text;

 private:
  void Play();
};

class SFXDataCategory {
 public:
  std::vector<SFXData> Clips;
};

class SFXDataCategoryCheer {
 public:
  std::vector<SFXCheerData> Clips;
};

class SoundParametersEditor {
 public:
  SFXDataCategory EnterDrag;
  SFXDataCategory ExitDrag;
  SFXDataCategory Merge;
  SFXDataCategoryCheer MergeCheers;
  SFXDataCategory Bomb;
  SFXDataCategory LevelComplete;
  SFXDataCategory UsePowerUps;
};
