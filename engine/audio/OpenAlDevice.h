#pragma once
// The OpenAL Soft backend: one OpenAL source per voice, one buffer per decoded clip (made on
// its first play), and a small queue of buffers per voice for streamed clips, refilled on each
// Update. The scene's left-handed space becomes OpenAL's right-handed one here, by flipping Z.
// Values that are not finite numbers never reach OpenAL (one warning per voice). When the output
// device goes away (ALC_EXT_disconnect), Update moves every voice to the default device, or to
// the silent device for the rest of the run when none opens, and what was sounding carries on.
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Result.h"

namespace sky {

class OpenAlDevice : public AudioDevice {
 public:
  // An error when no device or context can be opened.
  static Result<std::unique_ptr<OpenAlDevice>> Open();
  ~OpenAlDevice() override;

  // "OpenAL", or the silent device's name once sound has fallen back to it.
  const char* Name() const override;
  // Whether the output device is still there, asked on every Update; by default OpenAL's
  // ALC_CONNECTED. A device opened again after a loss must pass it too. Tests stand in for it.
  void SetConnectedQuery(std::function<bool()> connected);
  // Whether the output is held back (OutputHold.h), asked on every start and Update; by default
  // OutputHeldQuery's. Tests stand in for it.
  void SetHeldQuery(std::function<bool()> held);
  // Whether a clip whose file is not read yet is read between frames: by default where loads
  // wait for their first use (the web, see Background.h), so a first play holds up no frame.
  // A start while the output is held or its clip unread waits: the voice counts as playing from
  // its offset, and from the next frame's Update on, once the hold has ended, each Update takes
  // one step of the waiting starts (a clip's read, or a voice's start).
  void ReadClipsBetweenFrames(bool between);
  VoiceId CreateVoice(const std::string& label) override;
  void DestroyVoice(VoiceId voice) override;
  void Configure(VoiceId voice, const VoiceSettings& settings) override;
  void SetPosition(VoiceId voice, const Vec3& position) override;
  void Start(VoiceId voice, const AudioClip& clip, double offset = 0) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  double PlaybackTime(VoiceId voice) const override;
  void SetListener(const Vec3& position, const Vec3& forward, const Vec3& up) override;
  void Update(float unscaledDelta) override;

 private:
  struct Impl;
  OpenAlDevice();
  void ReplaceLostOutput();
  void StartWaiting();
  std::unique_ptr<Impl> impl_;
};

// The device Open() gave, else (none could be opened) the null device and one warning line.
// Open() may run on another thread; this logs, so it runs on the engine's.
std::unique_ptr<AudioDevice> DeviceOrSilence(Result<std::unique_ptr<OpenAlDevice>> opened);

}  // namespace sky
