#include "gameplay/RewardedRevive.h"

#include "engine/assets/Fields.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformSystem.h"
#include "framework/StorageManager.h"
#include "ui/Screen_LevelFailedwithRevive.h"

SKY_REGISTER_COMPONENT(RewardedRevive);
SKY_FIELDS(RewardedRevive, field("m_Screen", &RewardedRevive::m_Screen),
           method("AskForVideo", &RewardedRevive::AskForVideo));

void RewardedRevive::AskForVideo() {
  Screen_LevelFailedwithRevive* screen = m_Screen.Get();
  // One video at a time, and only while the screen still takes presses.
  if (!screen || m_Waiting || !screen->CanClickButtons()) return;
  m_Waiting = true;
  screen->m_CircleTween.Pause();
  sky::Ref<RewardedRevive> self(this);
  sky::Platform::Ads().ShowRewardedVideo([self](sky::RewardedResult result) {
    if (RewardedRevive* revive = self.Get()) revive->OnVideoDone(result);
  });
}

void RewardedRevive::OnVideoDone(sky::RewardedResult result) {
  if (!m_Waiting) return;
  m_Waiting = false;
  Screen_LevelFailedwithRevive* screen = m_Screen.Get();
  // The level may have ended meanwhile ("No Thanks Button"); then the answer changes nothing.
  if (!screen || !screen->CanClickButtons()) return;
  if (result == sky::RewardedResult::Rewarded) {
    StorageManager::Instance()->StepTotalVideosWatched();
    screen->ReviveSuccess();
  } else {
    screen->ReviveFailed();
  }
}

// A screen closed under a pending video (a reset) forgets it.
void RewardedRevive::OnDisable() {
  m_Waiting = false;
}
