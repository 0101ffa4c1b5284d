// Every include of a project header points down the layers: a folder includes only itself and
// the folders below it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each source folder and the project folders it may include, itself included. ui/ and toolkit/
// stand side by side, so neither includes the other.
const std::map<std::string, std::set<std::string>>& Layers() {
  static const std::map<std::string, std::set<std::string>> layers = {
      {"engine", {"engine"}},
      {"util", {"engine", "util"}},
      {"framework", {"engine", "util", "framework"}},
      {"toolkit", {"engine", "util", "framework", "toolkit"}},
      {"ui", {"engine", "util", "framework", "ui"}},
      {"gameplay", {"engine", "util", "framework", "toolkit", "ui", "gameplay"}},
      {"sound", {"engine", "util", "framework", "toolkit", "ui", "gameplay", "sound"}},
      {"app", {"engine", "util", "framework", "toolkit", "ui", "gameplay", "sound", "app"}},
  };
  return layers;
}

// "file:line: includes "header"" for every include of a folder the file's folder may not reach.
std::vector<std::string> UpwardIncludes(const fs::path& root) {
  static const std::set<std::string> kProjectFolders = {
      "engine", "util", "framework", "toolkit", "ui",   "gameplay",
      "sound",  "app",  "tests",     "bench",   "tools"};
  static const std::regex kInclude(R"(^\s*#\s*include\s*"(([^/"]+)/[^"]*)\")");
  std::vector<std::string> found;
  for (const auto& [folder, allowed] : Layers()) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        std::smatch match;
        if (!std::regex_search(line, match, kInclude)) continue;
        const std::string target = match[2];
        if (kProjectFolders.count(target) && !allowed.count(target))
          found.push_back(fs::relative(entry.path(), root).string() + ":" + std::to_string(number) +
                          ": includes \"" + match[1].str() + "\"");
      }
    }
  }
  return found;
}

TEST(IncludeLayers, EveryProjectIncludePointsDown) {
  const fs::path root(SKYRAMP_SOURCE_DIR);
  for (const auto& [folder, allowed] : Layers()) ASSERT_TRUE(fs::is_directory(root / folder));
  EXPECT_EQ(UpwardIncludes(root), std::vector<std::string>{});
}

// The check itself: a framework header reaching into ui/ and an engine file reaching into the
// game are both found, with their place; a folder's own and lower includes are not.
TEST(IncludeLayers, AnUpwardIncludeIsNamedWithItsPlace) {
  // One folder per process: ctest runs tests side by side.
  const fs::path root =
      fs::path(testing::TempDir()) / ("skyramp-layers-" + std::to_string(getpid()));
  for (const auto& [folder, allowed] : Layers()) fs::create_directories(root / folder);
  fs::create_directories(root / "engine" / "core");
  std::ofstream(root / "framework" / "Panel.h") << "#pragma once\n"
                                                   "#include \"engine/core/Component.h\"\n"
                                                   "#include \"util/Utils.h\"\n"
                                                   "#include \"ui/ExtendedButton.h\"\n";
  std::ofstream(root / "engine" / "core" / "Loop.cpp") << "#include <vector>\n"
                                                          "  #  include \"sound/SoundManager.h\"\n";
  std::ofstream(root / "sound" / "Wind.cpp") << "#include \"gameplay/PlayerController.h\"\n";
  std::vector<std::string> found = UpwardIncludes(root);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{
                       "engine/core/Loop.cpp:2: includes \"sound/SoundManager.h\"",
                       "framework/Panel.h:4: includes \"ui/ExtendedButton.h\"",
                   }));
  std::error_code ec;
  fs::remove_all(root, ec);
}

}  // namespace
