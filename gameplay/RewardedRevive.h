#pragma once
// The revive offer of the failure screen: "Revive Button" holds the countdown and asks the ads
// SDK for a rewarded video; watched to the end, the level continues (the screen's
// ReviveSuccess), otherwise the countdown runs on (ReviveFailed).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/Sdks.h"

class Screen_LevelFailedwithRevive;

class RewardedRevive : public sky::Component {
 public:
  // Designer-set.
  sky::Ref<Screen_LevelFailedwithRevive> m_Screen;

  // Scene binding of "Revive Button".
  void AskForVideo();
  bool IsWaitingForVideo() const { return m_Waiting; }

  void OnDisable() override;

 private:
  void OnVideoDone(sky::RewardedResult result);

  bool m_Waiting = false;
};
