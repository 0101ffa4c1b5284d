#pragma once
// The audio step of the frame loop: after the after-tick moment it moves the listener and the
// 3D sources to their objects, holds or releases sources on the game's pause (time scale 0),
// and lets the device refill its streams. It owns the device (null until one is set).
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/FrameSystem.h"

namespace sky {

class Engine;
class AudioSource;
class AudioListener;

class AudioSystem : public FrameSystem {
 public:
  AudioSystem();
  ~AudioSystem() override;
  static AudioSystem& Of(Engine& engine);

  SystemOrder Priority() const override { return SystemOrder::Audio; }
  void OnAfterAfterTicks(float delta, float unscaledDelta) override;

  // Sources playing on the old device stop; the old device is given back.
  std::unique_ptr<AudioDevice> SetDevice(std::unique_ptr<AudioDevice> device);
  AudioDevice& Device() { return *device_; }
  const AudioDevice& Device() const { return *device_; }
  // The game's time scale was 0 in the last audio step.
  bool IsGamePaused() const { return gamePaused_; }

  // From the components when enabled and disabled.
  void Add(AudioSource& source);
  void Remove(AudioSource& source);
  void Add(AudioListener& listener);
  void Remove(AudioListener& listener);
  // Takes over a one-shot voice whose source is going: it sounds to its end, then goes too
  // (a button's click still sounds when the click reloads the scene).
  void Adopt(VoiceId voice);
  // Sources enabled now (state dumps).
  std::size_t SourceCount() const { return sources_.size(); }

 private:
  std::unique_ptr<AudioDevice> device_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  std::vector<VoiceId> adopted_;
  bool gamePaused_ = false;
};

}  // namespace sky
