#pragma once
// The ads mediation and social SDK layers. This build has no outside SDK: the local forms
// accept every call, record it for tests (never the key itself) and deliver their
// "initialised" notifications later on the main loop, never blocking.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace sky {

// The ads SDK key of this build (a build setting). A secret: never log or show it.
const char* AdsSdkKey();

// Runs a callback later on the main loop.
using LaterFn = std::function<void(std::function<void()>)>;

// How a rewarded video ended: watched to the end (the reward is earned) or not.
enum class RewardedResult : std::uint8_t { Rewarded, Refused };
const char* RewardedResultName(RewardedResult result);

class AdsSdk {
 public:
  virtual ~AdsSdk() = default;
  virtual void SetSdkKey(std::string_view key) = 0;
  // Starts the SDK with no ad-unit list; OnSdkInitialized is raised once it is up.
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;
  // Shows a rewarded video; `onDone` runs once, later on the main loop, with how it ended.
  virtual void ShowRewardedVideo(std::function<void(RewardedResult)> onDone) = 0;
  Event<> OnSdkInitialized;
};

class SocialSdk {
 public:
  virtual ~SocialSdk() = default;
  virtual bool IsInitialized() const = 0;
  // `onInitialized` runs once the SDK is up.
  virtual void Initialize(std::function<void()> onInitialized) = 0;
  virtual void ActivateApp() = 0;
};

class LocalAdsSdk : public AdsSdk {
 public:
  explicit LocalAdsSdk(LaterFn later) : later_(std::move(later)) {}
  void SetSdkKey(std::string_view key) override;
  void Initialize() override;
  bool IsInitialized() const override { return initialized_; }
  // Answers with the chosen answer; "refused" before the SDK is up or while another video
  // is showing.
  void ShowRewardedVideo(std::function<void(RewardedResult)> onDone) override;
  // What the next videos answer ("rewarded" unless chosen otherwise).
  void SetRewardedAnswer(RewardedResult answer) { rewardedAnswer_ = answer; }
  bool IsShowingRewardedVideo() const { return showingRewarded_; }

  // "SetSdkKey", "Initialize", "Initialized", "ShowRewardedVideo", "Rewarded" / "Refused" in
  // call order.
  const std::vector<std::string>& Calls() const { return calls_; }
  bool HasKey() const { return !key_.empty(); }
  bool KeyEquals(std::string_view key) const { return key_ == key; }

 private:
  LaterFn later_;
  std::string key_;
  bool initialized_ = false;
  bool initializing_ = false;
  bool showingRewarded_ = false;
  RewardedResult rewardedAnswer_ = RewardedResult::Rewarded;
  std::vector<std::string> calls_;
  std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};

class LocalSocialSdk : public SocialSdk {
 public:
  explicit LocalSocialSdk(LaterFn later) : later_(std::move(later)) {}
  bool IsInitialized() const override { return initialized_; }
  void Initialize(std::function<void()> onInitialized) override;
  void ActivateApp() override;

  // "Initialize", "Initialized", "ActivateApp" in call order.
  const std::vector<std::string>& Calls() const { return calls_; }
  int Activations() const { return activations_; }

 private:
  LaterFn later_;
  bool initialized_ = false;
  int activations_ = 0;
  std::vector<std::string> calls_;
  std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};

}  // namespace sky
