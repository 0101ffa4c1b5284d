#pragma once
// The level cycle heard: the level-complete jingle (the catalogue's LevelComplete category)
// when a level is completed, and a short sting when one is failed, with or without a continue.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class LevelCycleSounds : public sky::Component {
 public:
  sky::Ref<sky::AudioClip> failedClip;
  float failedVolume = 0.7f;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Completed();
  void Failed();
};
