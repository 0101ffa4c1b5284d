#pragma once
// Platform services of the running engine: haptics, the ads and social SDK layers, opening a
// URL and quitting. Notifications of the SDKs are delivered a few frames after they were
// asked for, at the end of a frame. Tests swap in recording backends through the setters.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FrameSystem.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Sdks.h"

namespace sky {

class PlatformSystem : public FrameSystem {
 public:
  // How many frame ends an SDK takes to report back.
  static constexpr int kSdkReplyFrames = 3;

  PlatformSystem();
  ~PlatformSystem() override;

  void OnFrameEnd() override;

  HapticsBackend& Haptics() { return *haptics_; }
  AdsSdk& Ads() { return *ads_; }
  SocialSdk& Social() { return *social_; }
  void SetHaptics(std::unique_ptr<HapticsBackend> haptics);
  void SetAds(std::unique_ptr<AdsSdk> ads);
  void SetSocial(std::unique_ptr<SocialSdk> social);
  // What the SDK layers use to answer later.
  LaterFn Later();

  // Runs `callback` at the end of the frame `frames` frame ends from now (1: this frame's).
  void RunLater(int frames, std::function<void()> callback);

  // Whether the app has the input focus; losing it is a phone app going to the background.
  // OnFocusChanged is raised on each change.
  void SetFocused(bool focused);
  bool Focused() const { return focused_; }
  Event<bool> OnFocusChanged;

  // Records the URL; opens it for real only where that is allowed (see SetUrlOpeningAllowed).
  void OpenUrl(const std::string& url);
  const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

  // Process-wide switch for real URL opening: off by default (tests, headless runs).
  static void SetUrlOpeningAllowed(bool allowed);
  static bool UrlOpeningAllowed();

 private:
  struct Pending {
    int frames;
    std::function<void()> callback;
  };
  std::unique_ptr<HapticsBackend> haptics_;
  std::unique_ptr<AdsSdk> ads_;
  std::unique_ptr<SocialSdk> social_;
  std::vector<Pending> pending_;
  std::vector<std::string> openedUrls_;
  bool focused_ = true;
};

// The current engine's platform services.
namespace Platform {
PlatformSystem& System();
HapticsBackend& Haptics();
AdsSdk& Ads();
SocialSdk& Social();
void OpenUrl(const std::string& url);
// Asks the engine to quit at the end of the frame loop.
void Quit();
}  // namespace Platform

}  // namespace sky
