#pragma once
// A sound of the resource store (assets/Resources/PATH.wav, .ogg or .flac). Short clips are
// decoded through once when read, to find a damaged file while loading, and held as 16-bit samples
// from their first play on (a clip never played, as on the silent device, costs no memory); long
// ones (music) have their ends checked and are streamed from the file by each voice that plays
// them. A clip that could not be read is silent: it logged
// one error naming its file, and playing it does nothing.
// A file is read in the background (engine/core/Background.h) while the loading goes on; asking
// the clip anything, or the store finishing its loads, waits for it (not thread-safe beyond that).
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ResourceStore.h"
#include "engine/core/Result.h"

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
  ~AudioClip() override;

  bool IsSilent() const { return Read().frames == 0; }
  // Whether its file has been read: asking anything else of a clip not yet read reads it (on
  // the web, where the read waits for the clip's first use, in the asking frame).
  bool IsRead() const { return !reading_.valid(); }
  bool IsStreamed() const { return Read().streamed; }
  int Channels() const { return Read().channels; }
  int SampleRate() const { return Read().sampleRate; }
  std::int64_t Frames() const { return Read().frames; }
  double Length() const {
    return Read().sampleRate > 0 ? double(Read().frames) / Read().sampleRate : 0.0;
  }
  // Decoded samples (empty for streamed and silent clips), decoded on the first ask. A file that
  // no longer decodes then logs its error and leaves the clip silent.
  const std::vector<std::int16_t>& Samples() const;
  // Whether the samples are held now (made in code, or played since loaded).
  bool HoldsSamples() const { return Read().decoded && !Read().streamed && Read().frames > 0; }
  // The file it came from (streamed clips read it again), empty for clips made in code.
  const std::string& File() const { return file_; }
  // Unique per clip made in this process: devices key their buffers by it.
  std::uint64_t Serial() const { return serial_; }
  // Waits for the file's reading; a file that could not be read logs its error now.
  void FinishLoad() override;

 private:
  struct Sound {
    std::vector<std::int16_t> samples;
    int channels = 1;
    int sampleRate = 44100;
    std::int64_t frames = 0;
    bool streamed = false;
    bool decoded = false;  // `samples` holds the whole clip
  };
  AudioClip();
  // The clip's figures; its samples too when `keepSamples`.
  static Result<Sound> ReadFile(const std::string& file, bool keepSamples);
  const Sound& Read() const;

  mutable Sound sound_;
  std::string file_;
  std::uint64_t serial_;
  // Valid while the file is read, until first use; last, so that a running read ends first.
  mutable std::future<Result<Sound>> reading_;
};

}  // namespace sky
