/*
 * Checks how the asset root is chosen, first by calling FindAssetRoot on lists of places, then by
 * installing the build and running the installed binary. The fixture prepares a complete asset
 * folder and a partial one in a temporary folder. The list cases compare the folder found or the
 * exact error text, while the install test reads the chosen root from the run's debug log.
 */
#include "app/AssetRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/TestFolder.h"
#include "tests/e2e/ProgramRun.h"

namespace skyramp {
namespace {

namespace fs = std::filesystem;
using skyramp_test::ProgramRun;
using skyramp_test::RunShell;

class AssetRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* part : {"scenes", "templates", "Resources"}) {
      fs::create_directories(dir_ / "full" / part);
      // The partial folder lacks templates alone, which is why the errors below name just that
      // part.
      if (std::string(part) != "templates") fs::create_directories(dir_ / "partial" / part);
    }
  }
  std::string At(const char* name) const { return (dir_ / name).string(); }
  // Must stay above dir_: members are initialised in declaration order, and dir_ takes its path
  // from this one.
  skyramp_test::TestFolder folder_{"skyramp_asset_root"};
  const fs::path dir_ = folder_.Path();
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
      // In the second case the winning place holds both the full path and "assets"; the result has
      // to be the full path.
      EXPECT_EQ(found->folder, c.root);
    }
  }
}

// This build installed into a prefix that is then moved: the game runs from any folder, on the
// data installed beside it.
TEST_F(AssetRootTest, AnInstalledPrefixMovedElsewherePlaysFromAnyFolder) {
  const fs::path prefix = dir_ / "prefix";
  const ProgramRun installed =
      RunShell(std::string("'") + SKYRAMP_CMAKE + "' --install '" + SKYRAMP_BUILD_DIR +
                   "' --prefix '" + prefix.string() + "'",
               dir_);
  ASSERT_EQ(installed.exitCode, 0) << installed;
  const fs::path moved = dir_ / "moved";
  // Moving the prefix after the install makes the run fail if the binary depends on the path it
  // was installed to.
  fs::rename(prefix, moved);
  const std::string binary = (moved / "bin/skyramp").string();
  // Starting in / with SKYRAMP_ASSETS unset leaves neither the working folder nor the environment
  // to supply the assets. The debug level is needed for the "Asset root:" line that the test looks
  // for.
  const std::string run = "cd / && env -u SKYRAMP_ASSETS SDL_VIDEODRIVER=offscreen '" + binary +
                          "' --headless --frames 3 --log-level debug --data-dir '" + At("data") +
                          "'";
  const ProgramRun played = RunShell(run, dir_);
  EXPECT_EQ(played.exitCode, 0) << played;
  EXPECT_NE(played.err.find("Asset root: " + (moved / "share/skyramp").string() + "\n"),
            std::string::npos)
      << played;

  // Installed data that lost a part is passed over for the next place: this build's sources.
  fs::remove_all(moved / "share/skyramp/templates");
  const ProgramRun fallback = RunShell(run, dir_);
  EXPECT_EQ(fallback.exitCode, 0) << fallback;
  EXPECT_NE(fallback.err.find(std::string("Asset root: ") + SKYRAMP_SOURCE_DIR + "/assets\n"),
            std::string::npos)
      << fallback;
}

}  // namespace
}  // namespace skyramp
