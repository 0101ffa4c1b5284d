#pragma once
// The rush of air around the player's car in flight: a looped clip whose volume and pitch
// follow the car's speed while it flies, fading away on the ramp and on the ground.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "sound/SoundSwitches.h"

class PlayerController;

class WindSound : public sky::Component {
 public:
  sky::Ref<sky::AudioSource> source;
  sky::Ref<sky::Rigidbody> body;
  sky::Ref<PlayerController> player;
  // Air speed (m/s) at which the wind is at its loudest.
  float fullSpeed = 40;
  float maxVolume = 0.6f;
  float volumeSpeed = 1.5f;

  // The volume the wind heads for at this air speed, in flight or not.
  float TargetVolume(float airSpeed, bool flying) const;

  void OnCreate() override;
  void OnTick() override;

 private:
  SoundSwitches::EffectsMuteFollower muteFollower_;
};
