// One input script played twice headless, each time from a fresh data folder, gives the same
// state dump byte for byte: the flows of the level cycle (complete, revive, fail, settings).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "tests/e2e/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

// The name ends up in both the test's name and its scratch folder, so it must be unique and use
// only letters, digits or underscores; the script is the input text both runs play.
struct ReplayFlow {
  const char* name;
  const char* script;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReplayFlow.
void PrintTo(const ReplayFlow& flow, std::ostream* out) {
  *out << flow.name;
}

// With failure at about 30.6 s and the revive screen a second later, "fail" quits at 31 between
// the two, while "revive" clicks at 32.5, once the button is up.
const ReplayFlow kReplayFlows[] = {
    {"complete", "time 0.5 click Tap To Start\ntime 1 hold 1 Gas\ntime 16 quit\n"},
    {"revive",
     "time 0.5 click Tap To Start\ntime 0.6 hold 0.05 Gas\ntime 32.5 click Revive Button\ntime 34 "
     "key down Space\n"
     "time 35 key up Space\ntime 37 quit\n"},
    {"fail", "time 0.5 click Tap To Start\ntime 0.6 hold 0.05 Gas\ntime 31 quit\n"},
    {"settings",
     "time 0.5 click SettingsButton\ntime 1 click Music\ntime 1.5 click SFX\n"
     "time 2 click Vibration\ntime 2.5 click CloseButton\ntime 3 quit\n"},
};

class ReplayDeterminism : public ::testing::TestWithParam<ReplayFlow> {};

TEST_P(ReplayDeterminism, TwoRunsOfOneScriptDumpTheSameBytes) {
  const fs::path dir = fs::temp_directory_path() /
                       ("skyramp_replay_" + std::to_string(getpid()) + "_" + GetParam().name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path script = dir / "flow.script";
  // The temporary stream closes at the end of this statement, so the script is flushed before the
  // game reads it.
  std::ofstream(script) << GetParam().script;
  std::string dumps[2];
  for (int run = 0; run < 2; ++run) {
    const fs::path dump = dir / ("dump" + std::to_string(run) + ".json");
    // Seed and script are shared, but data0 and data1 are separate, so settings saved by the first
    // run cannot alter the second.
    const auto played = skyramp_test::RunSkyramp(
        "--headless --seed 4 --frames 9000 --log-level warning --data-dir '" +
            (dir / ("data" + std::to_string(run))).string() + "' --input-script '" +
            script.string() + "' --dump-state '" + dump.string() + "'",
        dir);
    ASSERT_EQ(played.exitCode, 0) << played;
    std::ifstream in(dump, std::ios::binary);
    dumps[run].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A dump that cannot be opened reads as empty, and two empty dumps would pass the comparison
  // below.
  EXPECT_FALSE(dumps[0].empty());
  EXPECT_EQ(dumps[0], dumps[1]);
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Flows, ReplayDeterminism, ::testing::ValuesIn(kReplayFlows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
