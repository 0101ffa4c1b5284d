#include "engine/audio/ClipReader.h"

#include <sndfile.h>

#include <cstring>
#include <mutex>

namespace sky {

Result<std::unique_ptr<ClipReader>> ClipReader::Open(const std::string& file) {
  SF_INFO info{};
  SNDFILE* handle = nullptr;
  {
    // A failed open leaves its reason in one place for the whole library: one open at a time.
    static std::mutex opening;
    const std::lock_guard<std::mutex> lock(opening);
    handle = sf_open(file.c_str(), SFM_READ, &info);
    if (!handle) return Error{sf_strerror(nullptr)};
  }
  if (info.channels < 1 || info.channels > 2) {
    sf_close(handle);
    return Error{std::to_string(info.channels) + " channels (only mono and stereo play)"};
  }
  // libsndfile reads what a cut-off file still holds and notes the mismatch in its log.
  char log[2048] = {};
  sf_command(handle, SFC_GET_LOG_INFO, log, sizeof log);
  if (std::strstr(log, "should be")) {
    sf_close(handle);
    return Error{"the file is cut off (its header promises more data)"};
  }
  if (info.samplerate <= 0 || info.frames <= 0) {
    sf_close(handle);
    return Error{"no samples"};
  }
  // Float sources (Vorbis) may overshoot full scale a little after encoding: clip, don't wrap.
  // (libsndfile's scale-to-peak option would decode the whole file at every open.)
  sf_command(handle, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  std::unique_ptr<ClipReader> reader(new ClipReader());
  reader->file_ = handle;
  reader->channels_ = info.channels;
  reader->sampleRate_ = info.samplerate;
  reader->frames_ = info.frames;
  return reader;
}

ClipReader::~ClipReader() {
  if (file_) sf_close(file_);
}

std::int64_t ClipReader::Read(std::int16_t* out, std::int64_t frames) {
  return sf_readf_short(file_, out, frames);
}

void ClipReader::Seek(std::int64_t frame) {
  sf_seek(file_, frame, SEEK_SET);
}

}  // namespace sky
