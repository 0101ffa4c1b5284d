#include "engine/core/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/Quoted.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

// Each write checked; false with errno set on the first that fails.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      if (wrote == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return true;
}

// Unique within the process and across processes writing the same file at once.
std::string TemporaryBeside(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  return (target.parent_path() / ("." + target.filename().string() + ".tmp-" +
                                  std::to_string(::getpid()) + "-" + std::to_string(counter++)))
      .string();
}

}  // namespace

Result<void> WriteWholeFile(const std::string& path, std::string_view bytes,
                            const std::string& what) {
  const auto failed = [&](int error) {
    return Error{Printable(path) + ": cannot write " + what + " (" + std::strerror(error) + ")"};
  };
  struct stat info {};
  const bool exists = ::stat(path.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) {
    // A device or a pipe is no file to replace (and renaming over /dev/null would end it).
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return failed(errno);
    const bool wrote = WriteAll(fd, bytes);
    const int error = errno;
    if (::close(fd) != 0 && wrote) return failed(errno);
    if (!wrote) return failed(error);
    return {};
  }
  // Through a link, the file it names is replaced and the link stays.
  std::error_code ec;
  fs::path target(path);
  if (exists && fs::is_symlink(target, ec))
    if (fs::path real = fs::canonical(target, ec); !ec) target = real;
  const std::string temporary = TemporaryBeside(target);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return failed(errno);
  if (exists) ::fchmod(fd, info.st_mode & 07777);  // the file keeps its mode
  bool wrote = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && wrote) {
    wrote = false;
    error = errno;
  }
  if (wrote && ::rename(temporary.c_str(), target.c_str()) != 0) {
    wrote = false;
    error = errno;
  }
  if (!wrote) {
    ::unlink(temporary.c_str());
    return failed(error);
  }
  return {};
}

}  // namespace sky
