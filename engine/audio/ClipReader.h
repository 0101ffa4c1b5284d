#pragma once
// Reads an audio file (WAV, OGG/Vorbis, FLAC) through libsndfile as interleaved 16-bit frames.
// Each reader has its own position, so every streamed voice can read on its own; readers may be
// opened and used on different threads (each reader on one at a time).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Result.h"

struct sf_private_tag;

namespace sky {

class ClipReader {
 public:
  // An error when the file cannot be opened or decoded. Anything but a regular file (a FIFO, a
  // device, a folder) is refused for what it is, without waiting on it.
  static Result<std::unique_ptr<ClipReader>> Open(const std::string& file);
  // What stands at `file` when that is something other than a regular file ("a FIFO (named
  // pipe), not a sound file"); nothing for a regular file or none at all.
  static std::optional<std::string> NotARegularFile(const std::string& file);
  ~ClipReader();
  ClipReader(const ClipReader&) = delete;
  ClipReader& operator=(const ClipReader&) = delete;

  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  std::int64_t Frames() const { return frames_; }

  // Up to `frames` frames into `out` (frames x channels samples); the number read, 0 at the end.
  std::int64_t Read(std::int16_t* out, std::int64_t frames);
  void Rewind() { Seek(0); }
  void Seek(std::int64_t frame);

 private:
  ClipReader() = default;
  sf_private_tag* file_ = nullptr;
  int descriptor_ = -1;  // the open file, which libsndfile reads but leaves to us to close
  int channels_ = 0;
  int sampleRate_ = 0;
  std::int64_t frames_ = 0;
};

}  // namespace sky
