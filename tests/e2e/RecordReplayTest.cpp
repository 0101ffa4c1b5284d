// A run recorded with --record and replayed headless from the recording reaches the same game
// state: the scripted flows of the level cycle, and a run whose frames have uneven delta times.
#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Flow {
  const char* name;
  const char* script;
};

void PrintTo(const Flow& flow, std::ostream* out) {
  *out << flow.name;
}

const Flow kFlows[] = {
    {"complete", "time 0.5 click Tap To Start\ntime 1 hold 1 Gas\ntime 16 quit\n"},
    {"revive",
     "time 0.5 click Tap To Start\ntime 32.5 click Revive Button\ntime 34 key tap Space\n"
     "time 35 key tap P\ntime 37 quit\n"},
    {"settings",
     "time 0.5 click SettingsButton\ntime 1 click Music\ntime 1.5 click SFX\n"
     "time 2 click Vibration\ntime 2.5 click CloseButton\ntime 3 quit\n"},
    // Uneven frame times as a window measures them; the recording must keep each one.
    {"uneven frames",
     "dt 0.016 x40\ndt 0.034 x3\ndt 0.0125 x200\ntime 0.5 click Tap To Start\n"
     "time 1 hold 1.5 Gas\ntime 6 quit\n"},
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RecordReplay : public ::testing::TestWithParam<Flow> {};

TEST_P(RecordReplay, ReplayingTheRecordingReachesTheRecordedState) {
  const fs::path dir = fs::temp_directory_path() /
                       ("skyramp_record_" + std::to_string(getpid()) + "_" + GetParam().name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path script = dir / "flow.script";
  const fs::path recording = dir / "recorded.script";
  std::ofstream(script) << GetParam().script;
  auto run = [&](const fs::path& input, const std::string& extra, const fs::path& dump,
                 const char* data) {
    const std::string command =
        std::string("'") + SKYRAMP_BINARY + "' --headless --log-level warning --data-dir '" +
        (dir / data).string() + "' --input-script '" + input.string() + "' --dump-state '" +
        dump.string() + "' " + extra + " >/dev/null 2>&1";
    return std::system(command.c_str());
  };
  ASSERT_EQ(run(script, "--seed 9 --frames 9000 --record '" + recording.string() + "'",
                dir / "recorded.json", "data0"),
            0);
  const std::string text = ReadFile(recording);
  EXPECT_NE(text.find("seed 9\n"), std::string::npos) << text;
  EXPECT_NE(text.find("screen 540 960 160\n"), std::string::npos) << text;
  if (std::string(GetParam().name) == "uneven frames") {
    EXPECT_NE(text.find("dt 0.016 x40\ndt 0.034 x3\ndt 0.0125 x200\n"), std::string::npos) << text;
  }
  // No seed or frame limit on the replay: the recording carries both.
  ASSERT_EQ(run(recording, "", dir / "replayed.json", "data1"), 0) << text;

  const auto recorded = nlohmann::json::parse(ReadFile(dir / "recorded.json"));
  const auto replayed = nlohmann::json::parse(ReadFile(dir / "replayed.json"));
  for (const char* section :
       {"car", "aiCars", "settings", "currentLevel", "gameState", "openedScreens", "frame"}) {
    ASSERT_TRUE(recorded.contains(section)) << section;
    EXPECT_EQ(recorded[section], replayed[section]) << section;
  }
  EXPECT_GT(recorded["frame"].get<int>(), 100);
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Flows, RecordReplay, ::testing::ValuesIn(kFlows), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
});

}  // namespace
