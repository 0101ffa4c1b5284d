#pragma once
// The silent backend (headless runs, tests, a window with no output): voices keep time as if
// they played. Made with `Starts::Record`, it also records every start with its clip, voice,
// settings and game time for a reader (tests, the state dump); otherwise it keeps nothing per
// start, so a long silent run does not grow.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace sky {

class NullAudioDevice : public AudioDevice {
 public:
  struct Play {
    std::string clip;   // the clip's resource path (or name)
    std::string voice;  // the voice's label
    float volume;
    float pitch;
    bool mute;
    double time;  // game time of the start
  };
  struct Voice {
    std::string label;
    VoiceSettings settings;
    Vec3 position{0, 0, 0};
    double length = 0;
    double time = 0;
    bool started = false;
    bool paused = false;
    const AudioClip* clip = nullptr;
  };

  enum class Starts : std::uint8_t { Forget, Record };
  explicit NullAudioDevice(Starts starts = Starts::Forget)
      : recordsPlays_(starts == Starts::Record) {}

  const char* Name() const override { return "null"; }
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

  bool RecordsPlays() const { return recordsPlays_; }
  const std::vector<Play>& Plays() const { return plays_; }
  void ClearPlays() { plays_.clear(); }
  // Nullptr for an unknown or destroyed voice.
  const Voice* Find(VoiceId voice) const;
  std::size_t VoiceCount() const { return voices_.size(); }
  const Vec3& ListenerPosition() const { return listener_; }

 private:
  std::unordered_map<VoiceId, Voice> voices_;
  bool recordsPlays_;
  std::vector<Play> plays_;
  VoiceId next_ = 1;
  Vec3 listener_{0, 0, 0};
};

}  // namespace sky
