/*
 * Watches for the car's first ground contact, recording its speed on every physics tick until
 * then, and plays one thud scaled by the last recorded speed. landed_ is never cleared here, so
 * later bounces stay silent.
 */
#include "sound/LandingSound.h"

#include <algorithm>

#include "engine/assets/Fields.h"
#include "engine/core/SceneObject.h"
#include "gameplay/PlayerController.h"

SKY_REGISTER_COMPONENT(LandingSound);
SKY_FIELDS(LandingSound, field("source", &LandingSound::source),
           field("player", &LandingSound::player), field("body", &LandingSound::body),
           field("clip", &LandingSound::clip), field("fullSpeed", &LandingSound::fullSpeed),
           field("minVolume", &LandingSound::minVolume));

float LandingSound::VolumeFor(float landingSpeed) const {
  // At the defaults 10 m/s gives t 0.4 and volume 0.52; 25 m/s or more gives 1.
  const float t = std::clamp(landingSpeed / std::max(fullSpeed, 0.1f), 0.0f, 1.0f);
  return minVolume + (1 - minVolume) * t;
}

void LandingSound::OnCreate() {
  if (!source) source = Object().GetComponent<sky::AudioSource>();
}

void LandingSound::OnPhysicsTick() {
  if (!player || !body || landed_) return;
  if (!player->isGroundTouch) {
    // The speed of the tick before the touch: the touch itself already slows the car.
    approachSpeed_ = glm::length(body->Velocity());
    return;
  }
  landed_ = true;
  if (!source) return;
  muteFollower_.Follow(*source);
  source->PlayOneShot(clip.Get(), VolumeFor(approachSpeed_));
}
