#pragma once
// The thud of the player's car meeting the ground, once per run, louder the faster the car
// came down.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "sound/SoundSwitches.h"

class PlayerController;

class LandingSound : public sky::Component {
 public:
  sky::Ref<sky::AudioSource> source;
  sky::Ref<PlayerController> player;
  sky::Ref<sky::Rigidbody> body;
  sky::Ref<sky::AudioClip> clip;
  // Landing speed (m/s) of the loudest thud, and the volume of the softest one.
  float fullSpeed = 25;
  float minVolume = 0.2f;

  float VolumeFor(float landingSpeed) const;

  void OnCreate() override;
  void OnPhysicsTick() override;

 private:
  SoundSwitches::EffectsMuteFollower muteFollower_;
  float approachSpeed_ = 0;
  bool landed_ = false;
};
