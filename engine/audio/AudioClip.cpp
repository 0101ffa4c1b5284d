/*
 * Loads sound files as clips and hands out their figures and samples. FromFile starts ReadFile in
 * the background, and the first accessor to call Read collects its result into the clip's shared
 * mutable state. That first pass checks a short clip without keeping its samples; Samples decodes
 * the file again when they are first wanted. A failure at either stage leaves a clip of zero
 * frames, so callers get silence and not an error.
 */
#include "engine/audio/AudioClip.h"

#include "engine/assets/AssetPaths.h"
#include "engine/assets/JsonAssetProvider.h"
#include "engine/audio/ClipReader.h"
#include "engine/core/Background.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace sky {
namespace {

// A plain counter: clips are constructed on the calling thread, and only ReadFile goes to the
// background.
std::uint64_t g_nextSerial = 1;

std::unique_ptr<Asset> LoadClipFile(const std::string& file) {
  return AudioClip::FromFile(file);
}

constexpr const char* kClipExtensions[] = {".wav", ".ogg", ".flac"};

const bool kLoaders = JsonAssetProvider::AddFileLoader(".wav", LoadClipFile) &&
                      JsonAssetProvider::AddFileLoader(".ogg", LoadClipFile) &&
                      JsonAssetProvider::AddFileLoader(".flac", LoadClipFile);

// Reads every frame the header promises; false when the data ends early or fails to decode.
bool ReadAll(ClipReader& reader, std::vector<std::int16_t>* keep) {
  constexpr std::int64_t kChunk = 16384;
  // Reads are counted in frames but the buffer in samples, so a stereo chunk of 16384 frames needs
  // 32768 entries.
  std::vector<std::int16_t> chunk(static_cast<std::size_t>(kChunk * reader.Channels()));
  std::int64_t total = 0;
  while (total < reader.Frames()) {
    const std::int64_t got = reader.Read(chunk.data(), kChunk);
    if (got <= 0) break;
    if (keep) keep->insert(keep->end(), chunk.begin(), chunk.begin() + got * reader.Channels());
    total += got;
  }
  return total >= reader.Frames();
}

// Decodes the first and the last second of a long clip.
bool EndsDecode(ClipReader& reader) {
  // One second of frames, or the whole clip if shorter. An 11-second clip at 44100 Hz has 485100
  // frames: frames 0 to 44099 are checked, then 441000 to 485099.
  const std::int64_t span = std::min<std::int64_t>(reader.SampleRate(), reader.Frames());
  std::vector<std::int16_t> chunk(static_cast<std::size_t>(span * reader.Channels()));
  auto readsWhole = [&](std::int64_t from) {
    reader.Seek(from);
    std::int64_t total = 0;
    while (total < span) {
      // A read may give fewer frames than asked, so the loop asks for the remainder until the span
      // is full or nothing more comes.
      const std::int64_t got = reader.Read(chunk.data(), span - total);
      if (got <= 0) break;
      total += got;
    }
    return total >= span;
  };
  const bool ok = readsWhole(0) && readsWhole(reader.Frames() - span);
  reader.Rewind();
  return ok;
}

}  // namespace

AudioClip::AudioClip() : serial_(g_nextSerial++) {
  (void)kLoaders;
}

// Everything a clip learns from its file, or why it cannot be played.
Result<AudioClip::Sound> AudioClip::ReadFile(const std::string& file, bool keepSamples) {
  auto opened = ClipReader::Open(file);
  if (!opened) return opened.Error();
  ClipReader& reader = **opened;
  Sound sound;
  sound.channels = reader.Channels();
  sound.sampleRate = reader.SampleRate();
  // The comparison is strict: 441000 frames at 44100 Hz is exactly 10 seconds and is not streamed.
  sound.streamed = double(reader.Frames()) / reader.SampleRate() > kStreamLongerThan;
  // A long clip is not decoded here: its first and last second are, so a file cut short or
  // damaged at either end is reported now and not in the middle of the music.
  const bool whole =
      sound.streamed ? EndsDecode(reader) : ReadAll(reader, keepSamples ? &sound.samples : nullptr);
  if (!whole) return Error{"the data ends early or cannot be decoded"};
  sound.frames = reader.Frames();
  // A streamed clip counts as decoded though its samples are empty, which keeps Samples from
  // decoding the whole file.
  sound.decoded = keepSamples || sound.streamed;
  return sound;
}

std::unique_ptr<AudioClip> AudioClip::Silent(std::string file) {
  std::unique_ptr<AudioClip> clip(new AudioClip());
  clip->file_ = std::move(file);
  return clip;
}

Asset* AudioClip::StandInForMissing(const std::string& path) {
  const std::string base = AssetPaths::ResourcesFolder() + "/" + path;
  // The store loads regular files only: something else under the clip's name is not missing.
  std::string problem = AssetPaths::Display(base) + " (.wav, .ogg or .flac): no such file";
  // Probes the extensions in order and reports the first odd entry found; otherwise the plain "no
  // such file" text stands.
  for (const char* extension : kClipExtensions)
    if (auto odd = ClipReader::NotARegularFile(base + extension)) {
      problem = AssetPaths::Display(base + extension) + ": " + *odd;
      break;
    }
  Log::Error("Audio clip " + problem + "; it stays silent");
  return &ResourceStore::Get().Add(path, Silent(path));
}

std::unique_ptr<AudioClip> AudioClip::FromFile(const std::string& file) {
  std::unique_ptr<AudioClip> clip(new AudioClip());
  clip->file_ = file;
  clip->reading_ = StartInBackground(ReadFile, file, false);
  return clip;
}

AudioClip::~AudioClip() = default;

void AudioClip::FinishLoad() {
  Read();
}

// The future is valid only until get, so the result is taken and an error logged just once. On
// failure the default Sound stays, whose zero frames make the clip silent.
const AudioClip::Sound& AudioClip::Read() const {
  if (!reading_.valid()) return sound_;
  Result<Sound> read = reading_.get();
  if (read)
    sound_ = std::move(*read);
  else
    Log::Error("Audio clip " + AssetPaths::Display(file_) + ": " + read.Error().message +
               "; it stays silent");
  return sound_;
}

const std::vector<std::int16_t>& AudioClip::Samples() const {
  const Sound& sound = Read();
  // Zero frames covers a clip whose reading failed: it returns empty samples without trying the
  // file again.
  if (sound.decoded || sound.frames == 0) return sound.samples;
  Result<Sound> read = ReadFile(file_, true);
  // Frames and channels were already given out by the accessors, so a file that now decodes to
  // other figures is refused.
  if (read && read->frames == sound.frames && read->channels == sound.channels) {
    sound_ = std::move(*read);
  } else {
    Log::Error("Audio clip " + AssetPaths::Display(file_) + ": " +
               (read ? "the file changed since it was loaded" : read.Error().message) +
               "; it stays silent");
    sound_ = Sound{};
    // Marked decoded although empty, so later calls return at once and neither reread the file nor
    // repeat the error.
    sound_.decoded = true;
  }
  return sound_.samples;
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::vector<std::int16_t> samples, int channels,
                                                  int sampleRate) {
  std::unique_ptr<AudioClip> clip(new AudioClip());
  Sound& sound = clip->sound_;
  sound.channels = channels < 1 ? 1 : channels;
  sound.sampleRate = sampleRate;
  // Counted before the samples are moved away. Integer division drops an incomplete last frame: 7
  // stereo samples give 3 frames.
  sound.frames = static_cast<std::int64_t>(samples.size()) / sound.channels;
  sound.samples = std::move(samples);
  sound.decoded = true;
  return clip;
}

}  // namespace sky
