/*
 * Turns the game flow's level events into one-shot sounds played through the shared sound manager.
 * It listens only while enabled, and an event that arrives when there is no manager passes
 * silently.
 */
#include "sound/LevelCycleSounds.h"

#include "engine/assets/Fields.h"
#include "framework/GameManagerBase.h"
#include "framework/SoundManager.h"

SKY_REGISTER_COMPONENT(LevelCycleSounds);
SKY_FIELDS(LevelCycleSounds, field("failedClip", &LevelCycleSounds::failedClip),
           field("failedVolume", &LevelCycleSounds::failedVolume));

void LevelCycleSounds::OnEnable() {
  GameManagerBase::OnLevelCompleted.Add(this, &LevelCycleSounds::Completed);
  GameManagerBase::OnLevelFailed.Add(this, &LevelCycleSounds::Failed);
  // Both kinds of failure share one handler and so sound the same.
  GameManagerBase::OnLevelFailedNoContinue.Add(this, &LevelCycleSounds::Failed);
}

// Mirrors OnEnable pair by pair; a subscription left out here would outlast the disabling, and
// enabling again would add it a second time.
void LevelCycleSounds::OnDisable() {
  GameManagerBase::OnLevelCompleted.Remove(this, &LevelCycleSounds::Completed);
  GameManagerBase::OnLevelFailed.Remove(this, &LevelCycleSounds::Failed);
  GameManagerBase::OnLevelFailedNoContinue.Remove(this, &LevelCycleSounds::Failed);
}

void LevelCycleSounds::Completed() {
  if (SoundManager* manager = SoundManager::Instance()) manager->PlayLevelComplete();
}

void LevelCycleSounds::Failed() {
  if (SoundManager* manager = SoundManager::Instance())
    manager->PlaySFX(failedClip.Get(), failedVolume, 1);
}
