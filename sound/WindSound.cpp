/*
 * Each tick turns the body's speed into a target volume and a pitch, moves the source's volume
 * towards that target, and starts or stops the clip as the volume leaves or reaches zero.
 */
#include "sound/WindSound.h"

#include <algorithm>

#include "engine/assets/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "gameplay/PlayerController.h"

SKY_REGISTER_COMPONENT(WindSound);
SKY_FIELDS(WindSound, field("source", &WindSound::source), field("body", &WindSound::body),
           field("player", &WindSound::player), field("fullSpeed", &WindSound::fullSpeed),
           field("maxVolume", &WindSound::maxVolume),
           field("volumeSpeed", &WindSound::volumeSpeed));

float WindSound::TargetVolume(float airSpeed, bool flying) const {
  if (!flying) return 0;
  // The lower bound of 0.1 keeps a zero fullSpeed from dividing by zero. With the defaults, a
  // speed of 20 gives t = 0.5 and a volume of 0.6 * 0.25 = 0.15.
  const float t = std::clamp(airSpeed / std::max(fullSpeed, 0.1f), 0.0f, 1.0f);
  return maxVolume * t * t;
}

void WindSound::OnCreate() {
  // A source assigned in the scene wins over the one on the object.
  if (!source) source = Object().GetComponent<sky::AudioSource>();
}

void WindSound::OnTick() {
  if (!source || !body || !player) return;
  sky::AudioSource& s = *source;
  muteFollower_.Follow(s);
  const float speed = glm::length(body->Velocity());
  const float target = TargetVolume(speed, player->State == CarState::Fly);
  // At 1.5 per second, the rise from 0 to 0.6 takes 0.4 seconds.
  s.SetVolume(sky::Math::MoveTowards(s.volume, target, volumeSpeed * sky::Time::Delta()));
  s.SetPitch(0.85f + 0.35f * std::clamp(speed / std::max(fullSpeed, 0.1f), 0.0f, 1.0f));
  if (s.volume > 0 && !s.IsPlaying()) s.Play();
  if (s.volume <= 0 && s.IsPlaying()) s.Stop();
}
