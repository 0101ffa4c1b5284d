#pragma once
// Haptic feedback. The desktop backend rumbles the first game controller when one is present
// and otherwise does nothing (with a debug line); the recording backend keeps every request
// for tests.
#include <string>
#include <vector>

struct _SDL_GameController;

namespace sky {

// Numbered as the game passes them.
enum class HapticKind : int {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
  None = 9,
};
const char* HapticKindName(HapticKind kind);

struct HapticRequest {
  HapticKind kind = HapticKind::Success;
  bool fallbackToVibrate = false;  // where there are no haptics, vibrate plainly instead
  bool controllerRumble = false;   // a game controller may rumble
  int controller = -1;             // -1: the first one
  bool operator==(const HapticRequest&) const = default;
};

class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  virtual void Play(const HapticRequest& request) = 0;
  // One plain vibration of the device.
  virtual void Vibrate() = 0;
};

class SdlHaptics : public HapticsBackend {
 public:
  SdlHaptics() = default;
  ~SdlHaptics() override;
  SdlHaptics(const SdlHaptics&) = delete;
  SdlHaptics& operator=(const SdlHaptics&) = delete;

  void Play(const HapticRequest& request) override;
  void Vibrate() override;

 private:
  // The controller to rumble, opened on first use; none when there is no pad.
  _SDL_GameController* Controller(int index);
  _SDL_GameController* controller_ = nullptr;
  int controllerIndex_ = -1;
};

class RecordingHaptics : public HapticsBackend {
 public:
  void Play(const HapticRequest& request) override { played.push_back(request); }
  void Vibrate() override { ++vibrations; }

  std::vector<HapticRequest> played;
  int vibrations = 0;
};

}  // namespace sky
