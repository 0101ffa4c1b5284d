#pragma once
// A sound of the resource store (assets/Resources/PATH.wav, .ogg or .flac). Short clips are
// decoded once into 16-bit samples; long ones (music) have their ends checked and are streamed from
// the file by each voice that plays them. A clip that could not be read is silent: it logged
// one error naming its file, and playing it does nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ResourceStore.h"

namespace sky {

class AudioClip : public Asset {
 public:
  // Longer clips stream instead of being held decoded.
  static constexpr double kStreamLongerThan = 10.0;

  // Reads a file; on failure logs "<file>: <reason>" once and returns a silent clip.
  static std::unique_ptr<AudioClip> FromFile(const std::string& file);
  // Interleaved samples made in code (tests, built-in sounds).
  static std::unique_ptr<AudioClip> FromSamples(std::vector<std::int16_t> samples, int channels,
                                                int sampleRate);
  // A silent clip for a file that is missing or unreadable.
  static std::unique_ptr<AudioClip> Silent(std::string file);
  // What a scene or asset file gets for a clip path with no file: a silent clip kept in the
  // resource store under that path, after one error line naming it.
  static Asset* StandInForMissing(const std::string& path);

  bool IsSilent() const { return frames_ == 0; }
  bool IsStreamed() const { return streamed_; }
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  std::int64_t Frames() const { return frames_; }
  double Length() const { return sampleRate_ > 0 ? double(frames_) / sampleRate_ : 0.0; }
  // Decoded samples (empty for streamed and silent clips).
  const std::vector<std::int16_t>& Samples() const { return samples_; }
  // The file it came from (streamed clips read it again), empty for clips made in code.
  const std::string& File() const { return file_; }
  // Unique per clip made in this process: devices key their buffers by it.
  std::uint64_t Serial() const { return serial_; }

 private:
  AudioClip();

  std::vector<std::int16_t> samples_;
  std::string file_;
  int channels_ = 1;
  int sampleRate_ = 44100;
  std::int64_t frames_ = 0;
  bool streamed_ = false;
  std::uint64_t serial_;
};

}  // namespace sky
