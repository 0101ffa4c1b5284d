#include <sys/stat.h>
#include <vorbis/vorbisfile.h>

#include "engine/audio/ClipReader.h"

// The web build reads Ogg Vorbis clips (the game's own) with libvorbisfile. The header names the
// handle by libsndfile's type, so that it includes neither library; here it holds a Vorbis file.
struct sf_private_tag {
  OggVorbis_File vorbis;
};

namespace sky {

// A page's files are the ones it was built with or wrote itself: regular files and folders.
std::optional<std::string> ClipReader::NotARegularFile(const std::string& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return std::nullopt;
  return std::string(S_ISDIR(info.st_mode) ? "a folder" : "not a regular file") +
         ", not a sound file";
}

Result<std::unique_ptr<ClipReader>> ClipReader::Open(const std::string& file) {
  if (auto odd = NotARegularFile(file)) return Error{*odd};
  auto handle = std::make_unique<sf_private_tag>();
  if (ov_fopen(file.c_str(), &handle->vorbis) != 0)
    return Error{"not an Ogg Vorbis file (this build reads .ogg clips only)"};
  const vorbis_info* info = ov_info(&handle->vorbis, -1);
  const ogg_int64_t frames = ov_pcm_total(&handle->vorbis, -1);
  auto fail = [&](std::string reason) {
    ov_clear(&handle->vorbis);
    return Error{std::move(reason)};
  };
  if (!info) return fail("cannot be decoded");
  if (info->channels < 1 || info->channels > 2)
    return fail(std::to_string(info->channels) + " channels (only mono and stereo play)");
  if (info->rate <= 0 || frames <= 0) return fail("no samples");
  std::unique_ptr<ClipReader> reader(new ClipReader());
  reader->channels_ = info->channels;
  reader->sampleRate_ = int(info->rate);
  reader->frames_ = frames;
  reader->file_ = handle.release();
  return reader;
}

ClipReader::~ClipReader() {
  const std::unique_ptr<sf_private_tag> owned(file_);
  if (owned) ov_clear(&owned->vorbis);
}

std::int64_t ClipReader::Read(std::int16_t* out, std::int64_t frames) {
  // 16-bit little-endian signed samples, clipped by the decoder; it hands out at most one packet
  // per call.
  const std::int64_t frameBytes = 2 * channels_;
  std::int64_t total = 0;
  while (total < frames) {
    int section = 0;
    const long got = ov_read(&file_->vorbis, reinterpret_cast<char*>(out + total * channels_),
                             int((frames - total) * frameBytes), 0, 2, 1, &section);
    if (got <= 0) break;
    total += got / frameBytes;
  }
  return total;
}

void ClipReader::Seek(std::int64_t frame) {
  ov_pcm_seek(&file_->vorbis, frame);
}

}  // namespace sky
