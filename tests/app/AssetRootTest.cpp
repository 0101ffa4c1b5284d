#include "app/AssetRoot.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace skyramp {
namespace {

namespace fs = std::filesystem;

class AssetRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("skyramp_asset_root_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    for (const char* part : {"scenes", "templates", "Resources"}) {
      fs::create_directories(dir_ / "full" / part);
      if (std::string(part) != "templates") fs::create_directories(dir_ / "partial" / part);
    }
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string At(const char* name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(AssetRootTest, TheFirstCompletePlaceWinsAndAGivenOneIsNeverPassedOver) {
  struct Case {
    std::vector<AssetRootPlace> places;
    std::string root;  // "" when the search fails with `error`
    std::string error;
  };
  const std::string full = At("full"), partial = At("partial"), none = At("none");
  const Case cases[] = {
      {{{"--assets", full, full, true}, {"", partial, partial, false}}, full, ""},
      {{{"", none, none, false}, {"", partial, partial, false}, {"", full, "assets", false}},
       full,
       ""},
      // What the user chose is refused, not replaced by the installed data.
      {{{"SKYRAMP_ASSETS", partial, partial, true}, {"", full, full, false}},
       "",
       "looked in SKYRAMP_ASSETS " + partial + " (no templates/)"},
      {{{"", none, none, false}, {"", partial, partial, false}},
       "",
       "looked in " + none + " (not a folder); " + partial + " (no templates/)"},
      {{}, "", "looked in nowhere"},
  };
  for (const Case& c : cases) {
    const auto found = FindAssetRoot(c.places);
    if (c.root.empty()) {
      ASSERT_FALSE(found);
      EXPECT_EQ(found.Error().message,
                "no asset root with scenes/, templates/ and Resources/; " + c.error);
    } else {
      ASSERT_TRUE(found) << found.Error().message;
      EXPECT_EQ(found->folder, c.root);
    }
  }
}

struct ShellRun {
  int code;
  std::string output;
};

ShellRun Shell(const std::string& command) {
  ShellRun run{-1, ""};
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  const int status = pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// This build installed into a prefix that is then moved: the game runs from any folder, on the
// data installed beside it.
TEST_F(AssetRootTest, AnInstalledPrefixMovedElsewherePlaysFromAnyFolder) {
  const fs::path prefix = dir_ / "prefix";
  const ShellRun installed = Shell(std::string("'") + SKYRAMP_CMAKE + "' --install '" +
                                   SKYRAMP_BUILD_DIR + "' --prefix '" + prefix.string() + "'");
  ASSERT_EQ(installed.code, 0) << installed.output;
  const fs::path moved = dir_ / "moved";
  fs::rename(prefix, moved);
  const std::string binary = (moved / "bin/skyramp").string();
  const std::string run = "cd / && env -u SKYRAMP_ASSETS SDL_VIDEODRIVER=offscreen '" + binary +
                          "' --headless --frames 3 --log-level debug --data-dir '" + At("data") +
                          "'";
  const ShellRun played = Shell(run);
  EXPECT_EQ(played.code, 0) << played.output;
  EXPECT_NE(played.output.find("Asset root: " + (moved / "share/skyramp").string() + "\n"),
            std::string::npos)
      << played.output;

  // Installed data that lost a part is passed over for the next place: this build's sources.
  fs::remove_all(moved / "share/skyramp/templates");
  const ShellRun fallback = Shell(run);
  EXPECT_EQ(fallback.code, 0) << fallback.output;
  EXPECT_NE(fallback.output.find(std::string("Asset root: ") + SKYRAMP_SOURCE_DIR + "/assets\n"),
            std::string::npos)
      << fallback.output;
}

}  // namespace
}  // namespace skyramp
