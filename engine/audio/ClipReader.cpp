#include "engine/audio/ClipReader.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace sky {
namespace {

std::string KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISDIR(mode)) return "a folder";
  return "not a regular file";
}

std::string NotASoundFile(mode_t mode) {
  return KindOf(mode) + ", not a sound file";
}

}  // namespace

std::optional<std::string> ClipReader::NotARegularFile(const std::string& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return std::nullopt;
  return NotASoundFile(info.st_mode);
}

Result<std::unique_ptr<ClipReader>> ClipReader::Open(const std::string& file) {
  // Opened without waiting (a FIFO would hold the open until a writer came), then refused for
  // what it is unless it is a regular file.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int openError = errno;
    if (auto odd = NotARegularFile(file)) return Error{*odd};
    return Error{std::strerror(openError)};
  }
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    ::close(fd);
    return Error{NotASoundFile(opened.st_mode)};
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::unique_ptr<ClipReader> reader(new ClipReader());
  reader->descriptor_ = fd;
  SF_INFO info{};
  {
    // A failed open leaves its reason in one place for the whole library: one open at a time.
    static std::mutex opening;
    const std::lock_guard<std::mutex> lock(opening);
    reader->file_ = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
    if (!reader->file_) return Error{sf_strerror(nullptr)};
  }
  if (info.channels < 1 || info.channels > 2)
    return Error{std::to_string(info.channels) + " channels (only mono and stereo play)"};
  // libsndfile reads what a cut-off file still holds and notes the mismatch in its log.
  char log[2048] = {};
  sf_command(reader->file_, SFC_GET_LOG_INFO, log, sizeof log);
  if (std::strstr(log, "should be"))
    return Error{"the file is cut off (its header promises more data)"};
  if (info.samplerate <= 0 || info.frames <= 0) return Error{"no samples"};
  // Float sources (Vorbis) may overshoot full scale a little after encoding: clip, don't wrap.
  // (libsndfile's scale-to-peak option would decode the whole file at every open.)
  sf_command(reader->file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  reader->channels_ = info.channels;
  reader->sampleRate_ = info.samplerate;
  reader->frames_ = info.frames;
  return reader;
}

ClipReader::~ClipReader() {
  if (file_) sf_close(file_);
  if (descriptor_ >= 0) ::close(descriptor_);
}

std::int64_t ClipReader::Read(std::int16_t* out, std::int64_t frames) {
  return sf_readf_short(file_, out, frames);
}

void ClipReader::Seek(std::int64_t frame) {
  sf_seek(file_, frame, SEEK_SET);
}

}  // namespace sky
