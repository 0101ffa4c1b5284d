// Several copies of the game started at once on one data folder (a second window, a test
// runner, a script): every launch is counted, nothing is moved aside, no change is dropped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

// Starts the game for one headless frame; its output goes to `log`.
pid_t StartGame(const fs::path& data, const fs::path& log) {
  const pid_t child = fork();
  if (child != 0) return child;
  const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(out, STDOUT_FILENO);
  dup2(out, STDERR_FILENO);
  execl(SKYRAMP_BINARY, SKYRAMP_BINARY, "--headless", "--frames", "1", "--log-level", "warning",
        "--data-dir", data.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SharedDataFolderTest, FourCopiesAtOnceCountEveryLaunch) {
  const fs::path dir = fs::temp_directory_path() / ("skyramp_shared_" + std::to_string(getpid()));
  fs::remove_all(dir);
  const fs::path data = dir / "data";
  {
    auto store = sky::SettingsStore::OpenFolder(data.string());
    store->SetInt("GameLaunchCount", 1000);
    store->SetInt("HighScore", 4321);
  }

  constexpr int kCopies = 4;
  constexpr int kRounds = 25;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<pid_t> copies;
    for (int copy = 0; copy < kCopies; ++copy)
      copies.push_back(StartGame(data, dir / ("copy" + std::to_string(copy) + ".log")));
    for (int copy = 0; copy < kCopies; ++copy) {
      int status = 0;
      waitpid(copies[copy], &status, 0);
      const std::string output = ReadAll(dir / ("copy" + std::to_string(copy) + ".log"));
      // Nothing at warning level or above: no lock reported, no file moved, no change lost.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
      EXPECT_EQ(output, "") << "round " << round << ", copy " << copy;
    }
    if (HasFailure()) break;
  }

  sky::LogCapture capture;
  auto store = sky::SettingsStore::OpenFolder(data.string());
  EXPECT_EQ(store->GetInt("GameLaunchCount"), 1000 + kCopies * kRounds);
  EXPECT_EQ(store->GetInt("HighScore"), 4321);
  EXPECT_TRUE(capture.Lines().empty());
  store.reset();
  for (const auto& entry : fs::directory_iterator(data))
    EXPECT_TRUE(entry.path().filename().string().rfind("settings.sqlite", 0) == 0 &&
                entry.path().filename().string().find("corrupt") == std::string::npos)
        << entry.path();
  fs::remove_all(dir);
}

}  // namespace
