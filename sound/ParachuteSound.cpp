/*
 * Compares the canopy's state with that of the previous tick and plays a one-shot on each change.
 * The state comes from the player if one is set, otherwise from the rival, and counts as closed
 * with neither.
 */
#include "sound/ParachuteSound.h"

#include "engine/assets/Fields.h"
#include "engine/core/SceneObject.h"
#include "gameplay/AIController.h"
#include "gameplay/PlayerController.h"

SKY_REGISTER_COMPONENT(ParachuteSound);
SKY_FIELDS(ParachuteSound, field("source", &ParachuteSound::source),
           field("player", &ParachuteSound::player), field("rival", &ParachuteSound::rival),
           field("openClip", &ParachuteSound::openClip),
           field("closeClip", &ParachuteSound::closeClip),
           field("openVolume", &ParachuteSound::openVolume),
           field("closeVolume", &ParachuteSound::closeVolume));

void ParachuteSound::OnCreate() {
  if (!source) source = Object().GetComponent<sky::AudioSource>();
}

bool ParachuteSound::IsOpen() const {
  if (player) return player->IsParachuteOpen;
  // A computer car flies under its canopy from the moment it opens it.
  return rival && rival->Ai_state == AIController::AiCarState::Fly;
}

void ParachuteSound::OnTick() {
  const bool open = IsOpen();
  // wasOpen_ is left alone while the source is missing, so a change still counts once there is
  // one.
  if (open == wasOpen_ || !source) return;
  wasOpen_ = open;
  muteFollower_.Follow(*source);
  if (open)
    source->PlayOneShot(openClip.Get(), openVolume);
  else
    source->PlayOneShot(closeClip.Get(), closeVolume);
}
