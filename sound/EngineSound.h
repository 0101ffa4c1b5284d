#pragma once
// A car's engine note: a looped clip on a 3D source whose pitch follows the engine's
// revolutions and whose volume rises with the throttle and fades out once the engine stops.
// While no level is in play (menus, pause, level end) the engines idle under the music.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/vehicle/CarController.h"
#include "sound/SoundSwitches.h"

class EngineSound : public sky::Component {
 public:
  sky::Ref<sky::AudioSource> source;
  sky::Ref<sky::CarController> car;
  // Pitch at idle and at the highest revolutions.
  float minPitch = 0.7f;
  float maxPitch = 2.0f;
  // Volume with no throttle and with full throttle.
  float idleVolume = 0.3f;
  float fullVolume = 0.7f;
  // Share of the volume left while no level is in play; 0 silences the engines there.
  float menuShare = 0;
  // Volume change per second, so the note never jumps.
  float volumeSpeed = 2.5f;

  // The source's pitch and volume for the car's figures now.
  static float PitchFor(const sky::CarController& car, float minPitch, float maxPitch);
  float TargetVolume() const;
  // A level is in play (the flow says Playing); true without a game flow in the scene.
  static bool LevelInPlay();

  void OnCreate() override;
  void OnTick() override;

 private:
  SoundSwitches::EffectsMuteFollower muteFollower_;
};
