#pragma once
// The canopy's sounds: a pop when a parachute opens and a rustle when it closes, for the
// player's car or a computer car (whichever is set), on the car's 3D effects source.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "sound/SoundSwitches.h"

class PlayerController;
class AIController;

class ParachuteSound : public sky::Component {
 public:
  sky::Ref<sky::AudioSource> source;
  sky::Ref<PlayerController> player;
  sky::Ref<AIController> rival;
  sky::Ref<sky::AudioClip> openClip;
  sky::Ref<sky::AudioClip> closeClip;
  float openVolume = 0.9f;
  float closeVolume = 0.6f;

  void OnCreate() override;
  void OnTick() override;

 private:
  SoundSwitches::EffectsMuteFollower muteFollower_;
  bool IsOpen() const;
  bool wasOpen_ = false;
};
