// The game in a real X11 window (on an Xvfb display the test starts), driven by real key events
// from xdotool: Return starts the level, Space holds the gas, P opens the parachute. The run's
// --record, replayed headless, reaches the state the window run dumped.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts a program in the background; 0 when it cannot start.
pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return 0;
  return pid;
}

// Waits up to `limit` for the child; its exit status, or -1 (then it is killed).
int WaitFor(pid_t pid, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(50ms);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

bool Shell(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

class X11Window : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("skyramp_x11_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    if (!Shell("command -v Xvfb") || !Shell("command -v xdotool"))
      GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/bootstrap.sh installs them)";
    // A display number no other server holds.
    for (int n = 90 + getpid() % 100; n < 400 && display_.empty(); ++n)
      if (!fs::exists("/tmp/.X" + std::to_string(n) + "-lock") &&
          !fs::exists("/tmp/.X11-unix/X" + std::to_string(n)))
        display_ = ":" + std::to_string(n);
    xvfb_ = Spawn({"Xvfb", display_, "-screen", "0", "1024x1024x24", "-nolisten", "tcp"});
    setenv("DISPLAY", display_.c_str(), 1);
    for (int tries = 0; xvfb_ && tries < 100; ++tries) {
      if (Shell("xdotool getdisplaygeometry")) return;
      std::this_thread::sleep_for(50ms);
    }
    GTEST_SKIP() << "Xvfb cannot start a display here (" << display_ << ")";
  }
  void TearDown() override {
    if (game_) WaitFor(game_, 0s);  // a run left behind by a failed step
    if (xvfb_) {
      kill(xvfb_, SIGTERM);
      waitpid(xvfb_, nullptr, 0);
    }
    unsetenv("DISPLAY");
    fs::remove_all(dir_);
  }
  fs::path dir_;
  std::string display_;
  pid_t xvfb_ = 0;
  pid_t game_ = 0;
};

TEST_F(X11Window, KeysStartTheLevelDriveTheCarAndReplayFromTheRecording) {
  const std::string dump = (dir_ / "window.json").string();
  const std::string recording = (dir_ / "window.script").string();
  // The X11 video driver opens D-Bus, whose library keeps a buffer the sanitizer build's leak
  // check would count against the game.
  const std::string suppressions = (dir_ / "lsan.supp").string();
  std::ofstream(suppressions) << "leak:libdbus-1.so\n";
  game_ =
      Spawn({"env", "SDL_VIDEODRIVER=x11", "LSAN_OPTIONS=suppressions=" + suppressions,
             SKYRAMP_BINARY, "--seconds", "8", "--seed", "4", "--log-level", "warning",
             "--data-dir", (dir_ / "data0").string(), "--dump-state", dump, "--record", recording});
  ASSERT_NE(game_, 0);
  // The window's first frames come once it is mapped; keys go to it once focused.
  const std::string window = "$(xdotool search --sync --name Skyramp | head -n 1)";
  ASSERT_TRUE(Shell("timeout 20 xdotool windowfocus --sync " + window));
  std::this_thread::sleep_for(500ms);
  Shell("xdotool key Return");
  std::this_thread::sleep_for(500ms);
  Shell("xdotool keydown space");
  std::this_thread::sleep_for(1500ms);
  Shell("xdotool keyup space");
  Shell("xdotool key p");
  const int exitCode = WaitFor(game_, 90s);
  game_ = 0;
  ASSERT_EQ(exitCode, 0);

  const std::string text = ReadText(recording);
  for (const char* line : {"key down Return", "key down Space", "key up Space", "key down P"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " missing from\n" << text;
  const auto windowed = nlohmann::json::parse(ReadText(dump));
  const auto screens = windowed["openedScreens"].dump();
  EXPECT_NE(screens.find("\"Game\""), std::string::npos) << screens;
  EXPECT_NE(windowed["car"]["position"][2].get<double>(), 0.0) << windowed["car"].dump();

  // The window's measured frame times, replayed headless, lead to the same game state.
  const std::string replayDump = (dir_ / "replay.json").string();
  ASSERT_TRUE(Shell(std::string("SDL_VIDEODRIVER=offscreen '") + SKYRAMP_BINARY +
                    "' --headless --log-level warning --data-dir '" + (dir_ / "data1").string() +
                    "' --input-script '" + recording + "' --dump-state '" + replayDump + "'"));
  const auto replayed = nlohmann::json::parse(ReadText(replayDump));
  for (const char* section :
       {"car", "aiCars", "settings", "currentLevel", "gameState", "openedScreens", "frame"})
    EXPECT_EQ(windowed[section], replayed[section]) << section;
}

}  // namespace
