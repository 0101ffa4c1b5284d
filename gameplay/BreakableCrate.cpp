/*
 * Ties a trigger check to an exploding object so that the crate bursts at most once between
 * restores. OnEnable hooks Burst to the trigger and MakeWhole to the level-start and reset events,
 * and OnDisable undoes all three. m_Burst is the latch between them: Burst sets it and MakeWhole
 * clears it.
 */
#include "gameplay/BreakableCrate.h"

#include "engine/assets/Fields.h"
#include "engine/core/SceneObject.h"
#include "framework/GameManagerBase.h"

SKY_REGISTER_COMPONENT(BreakableCrate);
SKY_FIELDS(BreakableCrate, field("crate", &BreakableCrate::crate),
           field("trigger", &BreakableCrate::trigger),
           field("splinters", &BreakableCrate::splinters),
           field("splinterBurst", &BreakableCrate::splinterBurst),
           method("Burst", &BreakableCrate::Burst), method("MakeWhole", &BreakableCrate::MakeWhole),
           designStep(&BreakableCrate::SetRefs));

void BreakableCrate::SetRefs() {
  crate = Object().GetComponent<ExplodingObjectBase>();
  trigger = Object().GetComponent<TriggerCheckBase>();
  splinters = Object().GetComponentInChildren<sky::ParticleSystem>(true);
}

void BreakableCrate::OnEnable() {
  if (trigger) trigger->OnIsActive = [this] { Burst(); };
  GameManagerBase::OnLevelStarted.Add(this, &BreakableCrate::MakeWhole);
  GameManagerBase::OnGameReset.Add(this, &BreakableCrate::MakeWhole);
}

void BreakableCrate::OnDisable() {
  // The callback holds a raw this, so it must not outlive the enabled period.
  if (trigger) trigger->OnIsActive = nullptr;
  GameManagerBase::OnLevelStarted.Remove(this, &BreakableCrate::MakeWhole);
  GameManagerBase::OnGameReset.Remove(this, &BreakableCrate::MakeWhole);
}

void BreakableCrate::Burst() {
  if (m_Burst || !crate) return;
  m_Burst = true;
  // From where the car came in, low, so the pieces fly up and away from it.
  sky::Vec3 centre = crate->Object().Position() - sky::Vec3{0, 0.6f, 0};
  // Moves the centre halfway to the first object inside, in x and z only: a crate at (0, 1, 0) and
  // a car at (4, 2, 0) give (2, 0.4, 0). With nobody inside, it stays below the crate.
  if (trigger && !trigger->ObjectsInsideTrigger.empty())
    if (const sky::SceneObject* car = trigger->ObjectsInsideTrigger.front().Get())
      centre = 0.5f * (centre + sky::Vec3{car->Position().x, centre.y, car->Position().z});
  crate->Explode(centre);
  if (splinters) splinters->Emit(splinterBurst);
}

void BreakableCrate::MakeWhole() {
  m_Burst = false;
  if (crate) crate->ResetObject();
  if (trigger) trigger->Reset();
}
