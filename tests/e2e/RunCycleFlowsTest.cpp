// The level cycle played through the game binary, headless, with input scripts: each run ends
// with a state dump, and a flow is a few runs that stop at the moments that matter. The car is
// left on the ramp to fail (the referee's 30 s limit) and given one second of gas to land on a
// tile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/TestFolder.h"
#include "tests/e2e/CommittedPicture.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/engine/render/OffscreenRenderer.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kStart = "time 0.5 click Tap To Start\n";
// The level starts at 0.5 s and a touch of gas starts the clock; left on the top of the ramp the
// car has not settled 30 s later.
constexpr const char* kStartAndWait = "time 0.5 click Tap To Start\ntime 0.6 hold 0.05 Gas\n";
constexpr double kFailAt = 30.6;

class RunCycleFlows : public ::testing::Test {
 protected:
  // Plays `script` against the data folder `data` and returns the dump at its end.
  json Play(const std::string& script, const std::string& data = "data",
            const std::string& extra = "") {
    const std::string name = "run" + std::to_string(++runs_);
    const fs::path scriptFile = dir_ / (name + ".script");
    std::ofstream(scriptFile) << script;
    const fs::path dump = dir_ / (name + ".json");
    const auto run = skyramp_test::RunSkyramp(
        "--headless --seed 4 --frames 9000 --log-level warning --data-dir '" +
            (dir_ / data).string() + "' --input-script '" + scriptFile.string() +
            "' --dump-state '" + dump.string() + "' " + extra,
        dir_);
    EXPECT_EQ(run.exitCode, 0) << run << script;
    std::ifstream in(dump);
    json out;
    if (in) in >> out;
    return out;
  }
  static std::string QuitAt(double seconds) {
    return "time " + std::to_string(seconds) + " quit\n";
  }
  static bool Shows(const json& dump, const std::string& button) {
    const json& visible = dump["visibleButtons"];
    return std::find(visible.begin(), visible.end(), button) != visible.end();
  }
  static std::vector<std::string> Screens(const json& dump) {
    return dump["openedScreens"].get<std::vector<std::string>>();
  }
  using Names = std::vector<std::string>;

  skyramp_test::TestFolder folder_{"skyramp_flows"};
  const fs::path dir_ = folder_.Path();
  int runs_ = 0;
};

TEST_F(RunCycleFlows, StartCompleteNextLevel) {
  const std::string landing = std::string(kStart) + "time 1 hold 1 Gas\n";
  const json done = Play(landing + QuitAt(16), "a");
  ASSERT_EQ(done["run"]["verdict"], "completed") << done.dump();
  EXPECT_EQ(done["gameState"], "Finished");
  EXPECT_EQ(Screens(done), (Names{"Game", "LevelComplete"}));
  const int landed = done["car"]["tileUnder"]["scoreInt"].get<int>();
  EXPECT_GT(landed, 0);
  const json& stored = done["settings"];
  EXPECT_EQ(stored["HighScore"], landed);
  EXPECT_EQ(stored["CoinsAmount"], landed);
  EXPECT_EQ(stored["HighScoreLevel"], 2);
  EXPECT_EQ(done["currentLevel"], 2);
  for (const char* haptic : {"selection", "medium impact", "success"})  // start, landing, win
    EXPECT_TRUE(std::find(done["haptics"].begin(), done["haptics"].end(), haptic) !=
                done["haptics"].end())
        << haptic << " in " << done["haptics"].dump();

  const json next = Play(landing + "time 16 click NextLevelButton\n" + QuitAt(17), "b");
  EXPECT_EQ(next["settings"]["HighScoreLevel"], 2);
  EXPECT_EQ(next["settings"]["HighScore"], landed);
  EXPECT_EQ(next["currentLevel"], 2);
  // A fresh load, straight into the level: the car waits at the top of its ramp.
  EXPECT_EQ(next["gameState"], "Playing");
  EXPECT_EQ(next["car"]["state"], "Ramp");
  EXPECT_LT(next["car"]["position"][2].get<double>(), -80);
  // Nothing in the score label before the first landing, not even a placeholder.
  EXPECT_EQ(next["car"]["scoreLabel"], "");
  EXPECT_EQ(done["car"]["scoreLabel"], std::to_string(landed));
  EXPECT_EQ(Screens(next), (Names{"Game"}));
  EXPECT_EQ(next["run"]["verdict"], "none");

  // The next launch resumes at the stored level, on the welcome screen.
  const json relaunch = Play(QuitAt(1), "b");
  EXPECT_EQ(relaunch["currentLevel"], 2);
  EXPECT_EQ(Screens(relaunch), (Names{"Welcome"}));
  EXPECT_EQ(relaunch["gameState"], "Idle");
}

TEST_F(RunCycleFlows, FailThenTheReviveCountdown) {
  const double opens = kFailAt + 1;  // the revive screen, a second after the failure
  struct Moment {
    double at;
    const char* state;
    Names screens;
    bool noThanks;
  };
  const Moment moments[] = {
      {kFailAt + 0.1, "GamePreOver", {"Game"}, false},
      {opens + 1.9, "GamePreOver", {"Game", "LevelFailedwithRevive"}, false},
      {opens + 2.1, "GamePreOver", {"Game", "LevelFailedwithRevive"}, true},
      {opens + 9.9, "GamePreOver", {"Game", "LevelFailedwithRevive"}, true},
      {opens + 10.1, "GameOver", {"Game"}, false},
      {opens + 11.4, "GameOver", {"Game"}, false},
      {opens + 11.7, "GameOver", {"Game", "LevelFailed"}, false},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE("at " + std::to_string(m.at));
    const json dump = Play(std::string(kStartAndWait) + QuitAt(m.at), "m" + std::to_string(runs_));
    EXPECT_EQ(dump["run"]["verdict"], "failed");
    EXPECT_NEAR(dump["run"]["verdictTime"].get<double>(), kFailAt, 0.05);
    EXPECT_EQ(dump["gameState"], m.state);
    EXPECT_EQ(Screens(dump), m.screens);
    EXPECT_EQ(Shows(dump, "No Thanks Button"), m.noThanks);
  }
}

TEST_F(RunCycleFlows, ReviveThenASecondTryWhoseFailureIsFinal) {
  const std::string revive =
      std::string(kStartAndWait) + "time 32.5 click Revive Button\ntime 32.6 hold 0.05 Gas\n";
  const json again = Play(revive + QuitAt(33.5));
  EXPECT_EQ(again["gameState"], "Playing");
  EXPECT_EQ(again["car"]["state"], "Ramp");
  EXPECT_EQ(Screens(again), (Names{"Game"}));
  EXPECT_EQ(again["run"]["continues"], 1);
  EXPECT_EQ(again["settings"]["TotalVideosWatched"], 1);

  // The second try is left on the ramp as well: no revive this time.
  const json final = Play(revive + QuitAt(65));
  EXPECT_EQ(final["gameState"], "GameOver");
  EXPECT_EQ(Screens(final), (Names{"Game", "LevelFailed"}));
  EXPECT_EQ(final["settings"]["CurrentLevelAttempts"], 1);

  // "Tap To Restart" (here by its key): a new run of the same level, which offers the revive
  // again.
  const json restart = Play(revive + "time 65.5 key tap Return\n" + QuitAt(66));
  EXPECT_EQ(restart["gameState"], "Playing");
  EXPECT_EQ(restart["car"]["state"], "Ramp");
  EXPECT_EQ(restart["run"]["continues"], 0);
  EXPECT_EQ(restart["currentLevel"], 1);
  EXPECT_EQ(Screens(restart), (Names{"Game"}));
}

TEST_F(RunCycleFlows, SettingsTogglesPersistAcrossRuns) {
  const json first = Play(
      "time 0.5 click SettingsButton\ntime 1 click Music\ntime 1.5 click SFX\n"
      "time 2 click Vibration\ntime 2.5 click CloseButton\n" +
      QuitAt(3));
  EXPECT_EQ(first["settings"]["IsMusicMuted"], 1);
  EXPECT_EQ(first["settings"]["IsSFXMuted"], 1);
  EXPECT_EQ(first["settings"]["IsVibrationOn"], 0);
  EXPECT_EQ(Screens(first), (Names{"Welcome"}));

  // The next run starts with them and presses play no haptic; music back on changes only that.
  const json second = Play("time 0.5 click SettingsButton\ntime 1 click Music\n" + QuitAt(1.5));
  EXPECT_EQ(second["settings"]["IsMusicMuted"], 0);
  EXPECT_EQ(second["settings"]["IsSFXMuted"], 1);
  EXPECT_EQ(second["settings"]["IsVibrationOn"], 0);
  EXPECT_TRUE(second["haptics"].empty()) << second["haptics"].dump();
  EXPECT_EQ(Screens(second), (Names{"Welcome", "Settings"}));
}

TEST_F(RunCycleFlows, HomeGoesBackToTheWelcomeScreen) {
  const json home = Play(std::string(kStart) + "time 2 click Home\n" + QuitAt(2.5));
  EXPECT_EQ(Screens(home), (Names{"Welcome"}));
  EXPECT_EQ(home["gameState"], "Idle");
  EXPECT_EQ(home["car"]["state"], "Default");
  EXPECT_EQ(home["currentLevel"], 1);
  EXPECT_TRUE(Shows(home, "Tap To Start"));
  // And a level started from there plays as the first did.
  const json again =
      Play(std::string(kStart) + "time 2 click Home\ntime 3 click Tap To Start\n" + QuitAt(3.5));
  EXPECT_EQ(again["gameState"], "Playing");
  EXPECT_EQ(again["car"]["state"], "Ramp");
  EXPECT_EQ(Screens(again), (Names{"Game"}));
}

TEST_F(RunCycleFlows, PauseHoldsTheRunAndResumeContinuesIt) {
  // Frames, not times: game time stands still while paused.
  const std::string pause =
      "frame 30 click Tap To Start\nframe 40 press Gas\nframe 100 key tap Escape\n";
  const json paused = Play(pause + "frame 110 quit\n");
  const json stillPaused = Play(pause + "frame 400 quit\n");
  for (const json* dump : {&paused, &stillPaused}) {
    EXPECT_EQ((*dump)["gameState"], "Paused");
    EXPECT_EQ((*dump)["timeScale"], 0);
    EXPECT_TRUE((*dump)["run"]["paused"].get<bool>());
    EXPECT_TRUE(Shows(*dump, "Resume Button"));
  }
  EXPECT_EQ(stillPaused["time"], paused["time"]);
  EXPECT_EQ(stillPaused["car"]["position"], paused["car"]["position"]);

  const json resumed = Play(pause + "frame 400 key tap Escape\nframe 460 quit\n");
  EXPECT_EQ(resumed["gameState"], "Playing");
  EXPECT_EQ(resumed["timeScale"], 1);
  EXPECT_FALSE(Shows(resumed, "Resume Button"));
  EXPECT_NEAR(resumed["time"].get<double>() - paused["time"].get<double>(), 58.0 / 60, 0.05);
  // The gas held through the pause drives the car on.
  EXPECT_GT(resumed["car"]["speed"].get<double>(), paused["car"]["speed"].get<double>());

  // The on-screen buttons do the same as the key.
  const json byButtons = Play(
      "frame 30 click Tap To Start\nframe 100 click Pause Button\nframe 200 click Resume Button\n"
      "frame 201 click Pause Button\nframe 260 quit\n");
  EXPECT_EQ(byButtons["gameState"], "Paused");
}

}  // namespace

namespace {

// One 540 x 960 picture of each step of the cycle, each matching the README's
// (docs/screenshots/cycle_*.png). SKYRAMP_CYCLE_SHOTS=folder writes them there instead
// (tools/redraw_pictures.sh: docs/screenshots).
TEST_F(RunCycleFlows, PicturesOfTheCycleMatchTheCommittedOnes) {
  { SKY_OFFSCREEN_RENDERER_OR_SKIP(gl, 64, 64); }
  const skyramp_test::PictureFolder pictures =
      skyramp_test::PictureFolderFor("SKYRAMP_CYCLE_SHOTS", "cycle_pictures");
  const fs::path& folder = pictures.path;
  fs::create_directories(folder);
  const std::string landing = std::string(kStart) + "time 1 hold 1 Gas\n";
  const struct {
    const char* name;
    std::string script;
  } shots[] = {
      {"1_welcome", QuitAt(1.5)},
      {"2_settings", "time 0.5 click SettingsButton\n" + QuitAt(1.5)},
      {"3_play", landing + QuitAt(8.2)},
      {"4_paused", landing + "frame 500 key tap Escape\nframe 520 quit\n"},
      {"5_complete", landing + QuitAt(16)},
      {"6_revive", std::string(kStartAndWait) + QuitAt(kFailAt + 3.6)},
      {"7_failed", std::string(kStartAndWait) + QuitAt(kFailAt + 13.5)},
  };
  for (const auto& shot : shots) {
    const std::string name = std::string("cycle_") + shot.name + ".png";
    const fs::path file = folder / name;
    Play(shot.script, std::string("shot_") + shot.name, "--screenshot '" + file.string() + "'");
    ASSERT_GT(fs::exists(file) ? fs::file_size(file) : 0, 1000u) << file;
    if (!pictures.redrawing) {
      EXPECT_TRUE(skyramp_test::MatchesCommittedPicture(file, name));
    }
  }
}

}  // namespace
