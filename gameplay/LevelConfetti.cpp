/*
 * Answers the level-completed event, while enabled, by moving the particle system to the car,
 * starting it and emitting one burst.
 */
#include "gameplay/LevelConfetti.h"

#include "engine/assets/Fields.h"
#include "engine/core/SceneObject.h"
#include "framework/GameManagerBase.h"
#include "gameplay/PlayerController.h"

SKY_REGISTER_COMPONENT(LevelConfetti);
SKY_FIELDS(LevelConfetti, field("confetti", &LevelConfetti::confetti),
           field("offset", &LevelConfetti::offset), field("burst", &LevelConfetti::burst),
           method("Celebrate", &LevelConfetti::Celebrate), designStep(&LevelConfetti::SetRefs));

void LevelConfetti::SetRefs() {
  confetti = Object().GetComponent<sky::ParticleSystem>();
}

void LevelConfetti::OnEnable() {
  GameManagerBase::OnLevelCompleted.Add(this, &LevelConfetti::Celebrate);
}

void LevelConfetti::OnDisable() {
  GameManagerBase::OnLevelCompleted.Remove(this, &LevelConfetti::Celebrate);
}

void LevelConfetti::Celebrate() {
  sky::ParticleSystem* ps = confetti.Get();
  if (!ps) return;
  // Without a car the burst still plays, where the particle system already stands. The offset is
  // added in world axes, so a tilted car does not tilt it.
  if (const PlayerController* player = PlayerController::Instance())
    ps->Object().SetPosition(player->Object().Position() + offset);
  ps->Play();
  ps->Emit(burst);
}
