/*
 * Checks that replacing a file is all or nothing, and that the target keeps its nature: its mode,
 * the link that leads to it, or its being a pipe. Each test works in a folder of its own, writes
 * through WriteWholeFile and reads the result back from disk. Failures are provoked for real, by a
 * process-wide size limit and a missing folder, and their messages are compared in full.
 */
#include "engine/core/WholeFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/TestFolder.h"

namespace {

namespace fs = std::filesystem;

// On a FIFO this blocks until a writer opens it and returns once the writing end is closed.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class WholeFileTest : public ::testing::Test {
 protected:
  // Every name in the folder but `keep`: what a write left behind.
  std::vector<std::string> Others(const std::string& keep) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
      if (entry.path().filename() != keep) names.push_back(entry.path().filename().string());
    return names;
  }
  skyramp_test::TestFolder folder_{"skyramp_wholefile"};
  // Declared after folder_ because members are initialised in order and this one asks folder_ for
  // its path.
  const fs::path dir_ = folder_.Path();
};

TEST_F(WholeFileTest, AFailedWriteLeavesTheOldFileWholeAndNoTemporary) {
  const fs::path file = dir_ / "state.json";
  // The temporary stream closes at the end of the statement, so "old" is on disk before the next
  // step.
  std::ofstream(file) << "old";
  ::chmod(file.c_str(), 0640);
  ASSERT_TRUE(sky::WriteWholeFile(file.string(), "new", "the dump"));
  EXPECT_EQ(Read(file), "new");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
      << "the file keeps its mode";

  // A file-size limit fails the write as a full disk would (EFBIG, once its signal is ignored).
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered, as a process without privileges could not raise the hard one
  // again. The 4096 bytes written below exceed these 1024.
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto written = sky::WriteWholeFile(file.string(), std::string(4096, 'x'), "the dump");
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  // The limit and the signal handler are already back here, since a failed ASSERT leaves the test
  // at once and would otherwise pass them on to later tests.
  ASSERT_FALSE(written);
  EXPECT_EQ(written.Error().message, file.string() + ": cannot write the dump (File too large)");
  EXPECT_EQ(Read(file), "new");
  EXPECT_TRUE(Others("state.json").empty()) << Others("state.json").front();

  const auto noFolder = sky::WriteWholeFile((dir_ / "gone" / "x").string(), "x", "the dump");
  ASSERT_FALSE(noFolder);
  EXPECT_EQ(noFolder.Error().message,
            (dir_ / "gone" / "x").string() + ": cannot write the dump (No such file or directory)");
}

TEST_F(WholeFileTest, ALinkKeepsPointingAtTheReplacedFileAndAPipeIsWrittenInPlace) {
  const fs::path real = dir_ / "real.png";
  const fs::path link = dir_ / "link.png";
  std::ofstream(real) << "old";
  fs::create_symlink(real, link);
  ASSERT_TRUE(sky::WriteWholeFile(link.string(), "new", "PNG"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Read(real), "new");

  // A FIFO (as /dev/stdout may be) is no file to rename over: its reader gets the bytes.
  const fs::path fifo = dir_ / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a FIFO for writing normally waits for a reader, so the reading has to happen on
  // another thread.
  std::thread reader([&] { received = Read(fifo); });
  const auto written = sky::WriteWholeFile(fifo.string(), "through the pipe", "the recording");
  // The join also makes it sound to read received from this thread.
  reader.join();
  EXPECT_TRUE(written);
  EXPECT_EQ(received, "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));
}

}  // namespace
