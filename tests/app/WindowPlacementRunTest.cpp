// A window run leaves its window's size, position and fullscreen state in the settings store,
// and the next launch opens the window there, on a display that exists.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/store/SettingsStore.h"
#include "tests/TestFolder.h"

namespace {

namespace fs = std::filesystem;

class WindowPlacementRun : public ::testing::Test {
 protected:
  // A short window run on the offscreen driver; its exit code.
  int Play() const {
    const std::string command = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null '" +
                                std::string(SKYRAMP_BINARY) +
                                "' --frames 3 --log-level error --data-dir '" + Data() +
                                "' --dump-state '" + (dir_ / "dump.json").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Data() const { return (dir_ / "data").string(); }
  int Stored(const char* key) const {
    return sky::SettingsStore::OpenFolder(Data())->GetInt(key, -1);
  }
  nlohmann::json Screen() const {
    std::ifstream in(dir_ / "dump.json");
    return nlohmann::json::parse(in)["screen"];
  }
  skyramp_test::TestFolder folder_{"skyramp_placement"};
  const fs::path dir_ = folder_.Path();
};

TEST_F(WindowPlacementRun, TheNextLaunchOpensTheWindowWhereItWasLeft) {
  ASSERT_EQ(Play(), 0);
  const int width = Stored("WindowWidth"), height = Stored("WindowHeight");
  EXPECT_EQ(width, 540);
  EXPECT_GT(height, 0);
  EXPECT_EQ(Stored("WindowFullscreen"), 0);
  EXPECT_NE(Stored("WindowX"), -1);

  // Smaller, and on a display that is not there any more: back on one, at the size left.
  {
    auto store = sky::SettingsStore::OpenFolder(Data());
    store->SetInt("WindowWidth", 300);
    store->SetInt("WindowHeight", 400);
    store->SetInt("WindowX", 90000);
    store->SetInt("WindowY", 90000);
  }
  ASSERT_EQ(Play(), 0);
  EXPECT_EQ(Screen()["width"], 300) << Screen();
  EXPECT_EQ(Screen()["height"], 400) << Screen();
  EXPECT_LT(Stored("WindowX"), 90000);
  EXPECT_LT(Stored("WindowY"), 90000);

  // Left fullscreen, opened fullscreen; the window's own size is kept for coming back.
  sky::SettingsStore::OpenFolder(Data())->SetInt("WindowFullscreen", 1);
  ASSERT_EQ(Play(), 0);
  EXPECT_EQ(Stored("WindowFullscreen"), 1);
  EXPECT_EQ(Stored("WindowWidth"), 300);
}

}  // namespace
