/*
 * Imitates the two SDKs in memory: requests are recorded in calls_, and answers go through later_
 * instead of being given inside the call. Each queued answer carries a weak pointer to life_, so
 * it does nothing once its SDK object has been destroyed.
 */
#include "engine/platform/Sdks.h"

#include "engine/core/Log.h"

#ifndef SKYRAMP_ADS_SDK_KEY
#error "SKYRAMP_ADS_SDK_KEY is a build setting (CMake cache variable)"
#endif

namespace sky {

const char* AdsSdkKey() {
  return SKYRAMP_ADS_SDK_KEY;
}

void LocalAdsSdk::SetSdkKey(std::string_view key) {
  calls_.push_back("SetSdkKey");
  key_ = std::string(key);
  // The key is a secret: only whether one was given is ever logged.
  Log::Debug(key_.empty() ? "Ads SDK: empty SDK key." : "Ads SDK: SDK key set.");
}

void LocalAdsSdk::Initialize() {
  calls_.push_back("Initialize");
  if (key_.empty()) Log::Warning("Ads SDK: initialising without an SDK key.");
  // A repeated call is recorded but queues nothing, so OnSdkInitialized is raised once per object.
  if (initialized_ || initializing_) return;
  initializing_ = true;
  std::weak_ptr<bool> alive = life_;
  later_([this, alive] {
    if (alive.expired()) return;
    initialized_ = true;
    initializing_ = false;
    calls_.push_back("Initialized");
    OnSdkInitialized.Invoke();
  });
}

const char* RewardedResultName(RewardedResult result) {
  return result == RewardedResult::Rewarded ? "rewarded" : "refused";
}

void LocalAdsSdk::ShowRewardedVideo(std::function<void(RewardedResult)> onDone) {
  calls_.push_back("ShowRewardedVideo");
  if (!initialized_) Log::Warning("Ads SDK: rewarded video asked for before the SDK is up.");
  if (showingRewarded_) Log::Warning("Ads SDK: rewarded video asked for while one is showing.");
  // Only a request that shows a video holds the screen; the others are refused.
  const bool shows = initialized_ && !showingRewarded_;
  // The answer is fixed now; a SetRewardedAnswer made before the reply affects later videos only.
  const RewardedResult answer = shows ? rewardedAnswer_ : RewardedResult::Refused;
  if (shows) showingRewarded_ = true;
  std::weak_ptr<bool> alive = life_;
  later_([this, alive, answer, shows, callback = std::move(onDone)] {
    if (alive.expired()) return;
    // Cleared before the callback, so onDone may ask for the next video at once. A refused request
    // leaves the flag to the video that holds it.
    if (shows) showingRewarded_ = false;
    calls_.push_back(answer == RewardedResult::Rewarded ? "Rewarded" : "Refused");
    if (callback) callback(answer);
  });
}

void LocalSocialSdk::Initialize(std::function<void()> onInitialized) {
  calls_.push_back("Initialize");
  std::weak_ptr<bool> alive = life_;
  later_([this, alive, callback = std::move(onInitialized)] {
    if (alive.expired()) return;
    // Repeated calls record one "Initialized", yet each caller's callback runs.
    if (!initialized_) calls_.push_back("Initialized");
    initialized_ = true;
    if (callback) callback();
  });
}

void LocalSocialSdk::ActivateApp() {
  calls_.push_back("ActivateApp");
  ++activations_;
}

}  // namespace sky
