// Whole runs of the game binary, headless: the built-in player drives each run from the start
// button to the car at rest, and the state dump tells how it ended.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/TestFolder.h"
#include "tests/e2e/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class AutoplayRunTest : public ::testing::Test {
 protected:
  // Runs the binary with `args` and returns its state dump; `printed` gets what it printed.
  json Run(const std::string& name, const std::string& args, std::string* printed = nullptr) {
    const fs::path dump = dir_ / (name + ".json");
    const auto run = skyramp_test::RunSkyramp("--headless --log-level warning --data-dir '" +
                                                  (dir_ / (name + "_data")).string() +
                                                  "' --dump-state '" + dump.string() + "' " + args,
                                              dir_);
    EXPECT_EQ(run.exitCode, 0) << run;
    if (printed) *printed = run.out.substr(0, run.out.find('\n'));
    std::ifstream in(dump);
    json out;
    if (in) in >> out;
    return out;
  }

  skyramp_test::TestFolder folder_{"skyramp_autoplay"};
  const fs::path dir_ = folder_.Path();
};

// Level 1's layout and the best score of its field.
constexpr const char* kFirstLayout = "Runway";
constexpr int kFirstBest = 200;

TEST_F(AutoplayRunTest, TenSeedsEndGroundedWithTheTileScoreShown) {
  int onTiles = 0, onBest = 0;
  for (int seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::string line;
    const json dump =
        Run("seed" + std::to_string(seed), "--autoplay --seed " + std::to_string(seed), &line);
    ASSERT_TRUE(dump.contains("car")) << dump.dump();
    const json& car = dump["car"];
    for (const char* key : {"state", "isGroundTouch", "isParachuteOpen", "position", "scoreLabel",
                            "tileUnder", "freezeCount"})
      EXPECT_TRUE(car.contains(key)) << key;
    EXPECT_EQ(car["state"], "Ground");
    const json& tile = car["tileUnder"];
    const std::string expected = tile.is_null() ? "0" : std::to_string(tile["scoreInt"].get<int>());
    EXPECT_EQ(car["scoreLabel"], expected) << car.dump();
    EXPECT_LE(car["freezeCount"].get<int>(), 1);
    EXPECT_FALSE(car["isKinematic"].get<bool>());  // the hold is over when the run ends
    if (!tile.is_null()) ++onTiles;

    // The built-in player aims at the field's best tile and says how it went.
    EXPECT_EQ(dump["layout"]["name"], kFirstLayout);
    EXPECT_EQ(dump["layout"]["round"], 0);
    const int best = kFirstBest;
    const int score = tile.is_null() ? -1 : tile["scoreInt"].get<int>();
    onBest += score == best;
    const std::string head = "autoplay: landed on " + std::to_string(score) +
                             " (best on this field: " + std::to_string(best) +
                             "), level 1, layout " + kFirstLayout + ", ";
    ASSERT_EQ(line.substr(0, head.size()), head) << line;
    double seconds = 0;
    int end = 0;
    EXPECT_EQ(std::sscanf(line.c_str() + head.size(), "%lf s of play%n", &seconds, &end), 1);
    EXPECT_GT(seconds, 5);
    // The run ends on the level's end screen; a fresh store holds only this landing.
    const std::string outcome = score > 0 ? "; level 1 complete, best " + std::to_string(score) +
                                                ", coins " + std::to_string(score)
                                          : "; level 1 failed";
    EXPECT_EQ(line.substr(head.size() + end), outcome) << line;
    EXPECT_EQ(dump["openedScreens"].back(), score > 0 ? "LevelComplete" : "LevelFailedwithRevive");
  }
  EXPECT_GE(onTiles, 9);
  EXPECT_GE(onBest, 9);
}

TEST_F(AutoplayRunTest, ARunCutShortSaysSoAndWhereTheCarWas) {
  std::string line;
  Run("short", "--autoplay --seed 4 --frames 300", &line);
  double seconds = 0;
  float x = 0, y = 0, z = 0;
  int end = 0;
  EXPECT_EQ(std::sscanf(line.c_str(),
                        "autoplay: cut short after %lf s of play, the car on the ramp at (%f, %f, "
                        "%f) (best on this field: 200), level 1, layout Runway%n",
                        &seconds, &x, &y, &z, &end),
            4)
      << line;
  EXPECT_EQ(static_cast<std::size_t>(end), line.size()) << line;
  EXPECT_GT(seconds, 3);
  EXPECT_GT(y, 10);  // up on the ramp
}

TEST_F(AutoplayRunTest, AFingerHeldInFlightLetsTheRivalsOpen) {
  const json dump = Run("rivals", "--autoplay --seed 2");
  ASSERT_TRUE(dump.contains("aiCars"));
  ASSERT_EQ(dump["aiCars"].size(), 2u);
  // By the end of the run they are down again, the parachute's drag still on.
  for (const json& rival : dump["aiCars"]) {
    EXPECT_EQ(rival["race"], "resting") << rival.dump();
    EXPECT_EQ(rival["state"], "Ground") << rival.dump();
    EXPECT_GT(rival["progress"].get<float>(), 0.9f);
    EXPECT_TRUE(rival["parachuteOpen"].get<bool>()) << rival.dump();
    EXPECT_FLOAT_EQ(rival["drag"].get<float>(), 10);
  }
}

TEST_F(AutoplayRunTest, WithoutATouchNoRivalOpensItsParachute) {
  // The start button is clicked and the gas touched once at the top: the rivals set off at that
  // first gas, drive their paths and fly off their ramps, and with no finger on the screen
  // none of them opens. Each comes to rest on the ground.
  const fs::path script = dir_ / "start.script";
  std::ofstream(script) << "frame 30 click Tap To Start\ntime 1 hold 0.1 Gas\n";
  const json dump =
      Run("untouched", "--seed 3 --seconds 25 --input-script '" + script.string() + "'");
  ASSERT_TRUE(dump.contains("aiCars"));
  ASSERT_EQ(dump["aiCars"].size(), 2u);
  for (const json& rival : dump["aiCars"]) {
    EXPECT_FALSE(rival["parachuteOpen"].get<bool>()) << rival.dump();
    EXPECT_GT(rival["progress"].get<float>(), 0.9f);  // they did leave their ramps
    EXPECT_LT(rival["drag"].get<float>(), 10);
    EXPECT_EQ(rival["race"], "resting") << rival.dump();
    EXPECT_EQ(rival["state"], "Ground") << rival.dump();
    ASSERT_TRUE(rival["restingPlace"].is_array()) << rival.dump();
    EXPECT_GT(rival["restingPlace"][1].get<float>(), 0);  // on the ground, inside the world
  }
  EXPECT_EQ(dump["car"]["state"], "Ramp");  // the gas was only touched
}

TEST_F(AutoplayRunTest, RivalsWaitForThePlayersFirstGas) {
  const fs::path script = dir_ / "start.script";
  std::ofstream(script) << "frame 30 click Tap To Start\n";
  const json dump =
      Run("waiting", "--seed 3 --seconds 10 --input-script '" + script.string() + "'");
  ASSERT_EQ(dump["aiCars"].size(), 2u);
  for (const json& rival : dump["aiCars"]) {
    EXPECT_LT(rival["progress"].get<float>(), 0.05f);
    EXPECT_EQ(rival["race"], "waiting");
    EXPECT_TRUE(rival["restingPlace"].is_null());
  }
}
}  // namespace
