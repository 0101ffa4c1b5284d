#include "engine/audio/AudioClip.h"

#include "engine/assets/AssetPaths.h"
#include "engine/assets/JsonAssetProvider.h"
#include "engine/audio/ClipReader.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace sky {
namespace {

std::uint64_t g_nextSerial = 1;

std::unique_ptr<Asset> LoadClipFile(const std::string& file) {
  return AudioClip::FromFile(file);
}

const bool kLoaders = JsonAssetProvider::AddFileLoader(".wav", LoadClipFile) &&
                      JsonAssetProvider::AddFileLoader(".ogg", LoadClipFile) &&
                      JsonAssetProvider::AddFileLoader(".flac", LoadClipFile);

// Reads every frame the header promises; false when the data ends early or fails to decode.
bool ReadAll(ClipReader& reader, std::vector<std::int16_t>* keep) {
  constexpr std::int64_t kChunk = 16384;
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
  const std::int64_t span = std::min<std::int64_t>(reader.SampleRate(), reader.Frames());
  std::vector<std::int16_t> chunk(static_cast<std::size_t>(span * reader.Channels()));
  auto readsWhole = [&](std::int64_t from) {
    reader.Seek(from);
    std::int64_t total = 0;
    while (total < span) {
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

std::unique_ptr<AudioClip> AudioClip::Silent(std::string file) {
  std::unique_ptr<AudioClip> clip(new AudioClip());
  clip->file_ = std::move(file);
  return clip;
}

Asset* AudioClip::StandInForMissing(const std::string& path) {
  Log::Error("Audio clip " + AssetPaths::Display(AssetPaths::ResourcesFolder() + "/" + path) +
             " (.wav, .ogg or .flac): no such file; it stays silent");
  return &ResourceStore::Get().Add(path, Silent(path));
}

std::unique_ptr<AudioClip> AudioClip::FromFile(const std::string& file) {
  std::string error;
  std::unique_ptr<ClipReader> reader = ClipReader::Open(file, error);
  auto fail = [&](const std::string& why) {
    Log::Error("Audio clip " + AssetPaths::Display(file) + ": " + why + "; it stays silent");
    return Silent(file);
  };
  if (!reader) return fail(error);

  std::unique_ptr<AudioClip> clip(new AudioClip());
  clip->file_ = file;
  clip->channels_ = reader->Channels();
  clip->sampleRate_ = reader->SampleRate();
  clip->streamed_ = double(reader->Frames()) / reader->SampleRate() > kStreamLongerThan;
  // A long clip is not decoded here: its first and last second are, so a file cut short or
  // damaged at either end is reported now and not in the middle of the music.
  const bool whole = clip->streamed_ ? EndsDecode(*reader) : ReadAll(*reader, &clip->samples_);
  if (!whole) return fail("the data ends early or cannot be decoded");
  clip->frames_ = reader->Frames();
  return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::vector<std::int16_t> samples, int channels,
                                                  int sampleRate) {
  std::unique_ptr<AudioClip> clip(new AudioClip());
  clip->channels_ = channels < 1 ? 1 : channels;
  clip->sampleRate_ = sampleRate;
  clip->frames_ = static_cast<std::int64_t>(samples.size()) / clip->channels_;
  clip->samples_ = std::move(samples);
  return clip;
}

}  // namespace sky
