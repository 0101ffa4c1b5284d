// The progression as a new player meets it: a novice holds the gas for a random 0.8-3.5 s, taps
// the parachute key at a random 2-7 s after the first gas and never steers. Level 1 forgives
// that; the later layouts ask more, but a novice still completes every one of them now and
// then. (tools/novice_curve.py prints the whole curve with more tries.)
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/SettingsStore.h"
#include "tests/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Outcome {
  std::string layout;
  bool completed = false;
};

class NoviceCurve : public ::testing::Test {
 protected:
  // One novice try of `level`, its draws from the try's own seed.
  Outcome Try(int level, int attempt) const {
    std::mt19937 draw(static_cast<unsigned>(level * 100003 + attempt));
    const double gas = std::uniform_real_distribution<double>(0.8, 3.5)(draw);
    const double parachute = std::uniform_real_distribution<double>(2.0, 7.0)(draw);
    const fs::path folder = dir_ / ("L" + std::to_string(level) + "_" + std::to_string(attempt));
    fs::create_directories(folder / "data");
    sky::SettingsStore::OpenFolder((folder / "data").string())->SetInt("HighScoreLevel", level);
    char script[160];
    std::snprintf(script, sizeof script,
                  "time 0.5 click Tap To Start\ntime 1 hold %.3f Gas\ntime %.3f key tap P\n", gas,
                  1 + parachute);
    std::ofstream(folder / "novice.script") << script;
    const std::string command =
        std::string("'") + SKYRAMP_BINARY + "' --headless --seed " + std::to_string(attempt + 1) +
        " --seconds 34 --log-level error --data-dir '" + (folder / "data").string() +
        "' --input-script '" + (folder / "novice.script").string() + "' --dump-state '" +
        (folder / "state.json").string() + "' >'" + (folder / "out.txt").string() + "' 2>&1";
    Outcome outcome;
    if (std::system(command.c_str()) != 0) {
      std::ifstream printed(folder / "out.txt");
      ADD_FAILURE() << command << "\n" << printed.rdbuf();
      return outcome;
    }
    std::ifstream in(folder / "state.json");
    const json dump = json::parse(in);
    outcome.layout = dump["layout"]["name"].get<std::string>();
    outcome.completed = dump["run"]["verdict"] == "completed";
    fs::remove_all(folder);
    return outcome;
  }

  // `tries` of `level`, two at a time; the completed ones and the layout's name.
  std::pair<int, std::string> Share(int level, int tries) const {
    std::vector<Outcome> outcomes(static_cast<std::size_t>(tries));
    std::atomic<int> next{0};
    auto work = [&] {
      for (int i; (i = next++) < tries;) outcomes[static_cast<std::size_t>(i)] = Try(level, i);
    };
    std::thread helper(work);
    work();
    helper.join();
    int completed = 0;
    for (const Outcome& o : outcomes) completed += o.completed;
    return {completed, outcomes.front().layout};
  }

  skyramp_test::TestFolder folder_{"skyramp_novice"};
  const fs::path dir_ = folder_.Path();
};

TEST_F(NoviceCurve, TheFirstLevelForgivesANovice) {
  const auto [completed, layout] = Share(1, 100);
  std::printf("level 1 layout %s: %d/100 completed\n", layout.c_str(), completed);
  EXPECT_GE(completed, 90);
}

TEST_F(NoviceCurve, EveryLayoutOfTheFirstRoundStaysWithinANovicesReach) {
  constexpr int kTries = 10;
  for (int level = 1; level <= 12; ++level) {
    const auto [completed, layout] = Share(level, kTries);
    std::printf("level %d layout %s: %d/%d completed\n", level, layout.c_str(), completed, kTries);
    EXPECT_GE(completed, 3) << "level " << level << " layout " << layout;
  }
}

}  // namespace
