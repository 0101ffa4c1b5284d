/*
 * Holds the haptics, ads and social backends and a queue of callbacks counted down in frame ends.
 * The SDKs get a function from Later() that feeds RunLater, and OnFrameEnd runs whatever has come
 * due, so their answers arrive on the main loop. The Platform functions forward to the current
 * engine's instance.
 */
#include "engine/platform/PlatformSystem.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace sky {
namespace {
bool g_urlOpeningAllowed = false;
}  // namespace

PlatformSystem::PlatformSystem()
    : haptics_(std::make_unique<SdlHaptics>()),
      ads_(std::make_unique<LocalAdsSdk>(Later())),
      social_(std::make_unique<LocalSocialSdk>(Later())) {}

PlatformSystem::~PlatformSystem() = default;

void PlatformSystem::SetHaptics(std::unique_ptr<HapticsBackend> haptics) {
  // Null is ignored, so Haptics() can dereference without a check.
  if (haptics) haptics_ = std::move(haptics);
}
void PlatformSystem::SetAds(std::unique_ptr<AdsSdk> ads) {
  if (ads) ads_ = std::move(ads);
}
void PlatformSystem::SetSocial(std::unique_ptr<SocialSdk> social) {
  if (social) social_ = std::move(social);
}

LaterFn PlatformSystem::Later() {
  return [this](std::function<void()> callback) { RunLater(kSdkReplyFrames, std::move(callback)); };
}

// A request for 3 made during frame 10 counts 2, 1, 0 at the ends of frames 10, 11 and 12 and runs
// at the last; 0 or less counts as 1.
void PlatformSystem::RunLater(int frames, std::function<void()> callback) {
  pending_.push_back({std::max(1, frames), std::move(callback)});
}

void PlatformSystem::OnFrameEnd() {
  // Callbacks may ask for more; those wait for a later frame.
  std::vector<std::function<void()>> due;
  // Due callbacks are moved out before any runs, because one that calls RunLater would grow
  // pending_ and invalidate the iterator.
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (--it->frames <= 0) {
      due.push_back(std::move(it->callback));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& callback : due) callback();
}

void PlatformSystem::SetFocused(bool focused) {
  if (focused == focused_) return;
  // Set before the event, so handlers calling Focused() see the new state.
  focused_ = focused;
  OnFocusChanged.Invoke(focused);
}

void PlatformSystem::OpenUrl(const std::string& url) {
  openedUrls_.push_back(url);
  if (!g_urlOpeningAllowed) {
    Log::Debug("URL not opened (opening is off): " + url);
    return;
  }
  if (SDL_OpenURL(url.c_str()) != 0)
    Log::Warning("Couldn't open URL " + url + ": " + SDL_GetError());
}

void PlatformSystem::SetUrlOpeningAllowed(bool allowed) {
  g_urlOpeningAllowed = allowed;
}
bool PlatformSystem::UrlOpeningAllowed() {
  return g_urlOpeningAllowed;
}

namespace Platform {
PlatformSystem& System() {
  return Engine::Current().System<PlatformSystem>();
}
HapticsBackend& Haptics() {
  return System().Haptics();
}
AdsSdk& Ads() {
  return System().Ads();
}
SocialSdk& Social() {
  return System().Social();
}
void OpenUrl(const std::string& url) {
  System().OpenUrl(url);
}
void Quit() {
  Engine::Current().RequestQuit();
}
}  // namespace Platform

}  // namespace sky
