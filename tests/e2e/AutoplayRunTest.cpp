// Whole runs of the game binary, headless: the built-in player drives each run from the start
// button to the car at rest, and the state dump tells how it ended.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/e2e/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class AutoplayRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("skyramp_autoplay_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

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

  fs::path dir_;
};

// The best score of each ground field variant of Main.
int BestOf(const std::string& field) {
  if (field == "Field_Classic") return 100;
  if (field == "Field_Wide") return 200;
  if (field == "Field_Bullseye") return 500;
  ADD_FAILURE() << "unknown field " << field;
  return -1;
}

TEST_F(AutoplayRunTest, TenSeedsEndGroundedWithTheTileScoreShown) {
  int onTiles = 0, onBest = 0, onBullseye = 0;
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
    const int best = BestOf(car["groundVariant"].get<std::string>());
    const int score = tile.is_null() ? -1 : tile["scoreInt"].get<int>();
    onBest += score == best;
    onBullseye += score == 500;
    const std::string head = "autoplay: landed on " + std::to_string(score) +
                             " (best on this field: " + std::to_string(best) + "), level 1, ";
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
  EXPECT_GE(onBullseye, 1);  // seeds 4, 6, 8 and 10 draw the bullseye field
}

TEST_F(AutoplayRunTest, ARunCutShortSaysSoAndWhereTheCarWas) {
  std::string line;
  Run("short", "--autoplay --seed 4 --frames 300", &line);
  double seconds = 0;
  float x = 0, y = 0, z = 0;
  int end = 0;
  EXPECT_EQ(std::sscanf(line.c_str(),
                        "autoplay: cut short after %lf s of play, the car on the ramp at (%f, %f, "
                        "%f) (best on this field: 500), level 1%n",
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
  for (const json& rival : dump["aiCars"]) {
    EXPECT_EQ(rival["state"], "Fly") << rival.dump();
    EXPECT_GT(rival["progress"].get<float>(), 0.9f);
    EXPECT_TRUE(rival["parachuteOpen"].get<bool>()) << rival.dump();
    EXPECT_FLOAT_EQ(rival["drag"].get<float>(), 10);
  }
}

TEST_F(AutoplayRunTest, WithoutATouchNoRivalOpensItsParachute) {
  // Only the start button is clicked: the rivals drive their paths and fly off their ramps, and
  // with no finger on the screen none of them opens.
  const fs::path script = dir_ / "start.script";
  std::ofstream(script) << "frame 30 click Tap To Start\n";
  const json dump =
      Run("untouched", "--seed 3 --seconds 25 --input-script '" + script.string() + "'");
  ASSERT_TRUE(dump.contains("aiCars"));
  ASSERT_EQ(dump["aiCars"].size(), 2u);
  for (const json& rival : dump["aiCars"]) {
    EXPECT_FALSE(rival["parachuteOpen"].get<bool>()) << rival.dump();
    EXPECT_GT(rival["progress"].get<float>(), 0.9f);  // they did leave their ramps
    EXPECT_LT(rival["drag"].get<float>(), 10);
  }
  EXPECT_EQ(dump["car"]["state"], "Ramp");  // nobody held the gas
}

TEST_F(AutoplayRunTest, RivalsWaitForTheStart) {
  const json dump = Run("waiting", "--seed 3 --seconds 5");
  ASSERT_EQ(dump["aiCars"].size(), 2u);
  for (const json& rival : dump["aiCars"]) EXPECT_LT(rival["progress"].get<float>(), 0.05f);
}
}  // namespace
