/*
 * Each frame sets the source's pitch straight from the engine speed but moves its volume gradually
 * towards a target taken from throttle, engine and game state. Playback follows that volume, so
 * the voice starts and stops at the quiet end of a fade.
 */
#include "sound/EngineSound.h"

#include <algorithm>

#include "engine/assets/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "framework/GameManager.h"

SKY_REGISTER_COMPONENT(EngineSound);
SKY_FIELDS(EngineSound, field("source", &EngineSound::source), field("car", &EngineSound::car),
           field("minPitch", &EngineSound::minPitch), field("maxPitch", &EngineSound::maxPitch),
           field("idleVolume", &EngineSound::idleVolume),
           field("fullVolume", &EngineSound::fullVolume),
           field("menuShare", &EngineSound::menuShare),
           field("volumeSpeed", &EngineSound::volumeSpeed));

// Linear between the two pitches and clamped at both ends: with idle 1000, maximum 7000 and
// pitches 0.7 to 2.0, 4000 rpm gives 1.35. The span is at least 1, so equal limits cannot divide
// by zero.
float EngineSound::PitchFor(const sky::CarController& car, float minPitch, float maxPitch) {
  const float span = std::max(car.maxEngineRpm - car.idleRpm, 1.0f);
  const float t = std::clamp((car.figures.engineRpm - car.idleRpm) / span, 0.0f, 1.0f);
  return minPitch + (maxPitch - minPitch) * t;
}

float EngineSound::TargetVolume() const {
  if (!car || !car->engineRunning) return 0;
  // The sign is dropped, so reverse throttle is as loud as forward.
  const float throttle = std::clamp(std::abs(car->input.throttle), 0.0f, 1.0f);
  const float volume = idleVolume + (fullVolume - idleVolume) * throttle;
  return LevelInPlay() ? volume : volume * menuShare;
}

bool EngineSound::LevelInPlay() {
  return GameManagerBase::IsInstanceNull() ||
         GameManagerBase::Instance()->GameState == eGameState::Playing;
}

void EngineSound::OnCreate() {
  if (!source) source = Object().GetComponent<sky::AudioSource>();
}

void EngineSound::OnTick() {
  if (!source || !car) return;
  sky::AudioSource& s = *source;
  muteFollower_.Follow(s);
  s.SetPitch(PitchFor(*car, minPitch, maxPitch));
  const float target = TargetVolume();
  // At 2.5 per second, a rise from 0 to 0.7 takes 0.28 seconds.
  s.SetVolume(sky::Math::MoveTowards(s.volume, target, volumeSpeed * sky::Time::Delta()));
  if (s.volume > 0 && !s.IsPlaying()) s.Play();
  // An engine that has gone quiet for good stops its voice.
  if (s.volume <= 0 && target <= 0 && s.IsPlaying()) s.Stop();
}
