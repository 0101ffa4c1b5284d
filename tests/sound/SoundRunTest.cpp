// Whole runs of the game binary with sound: headless, where the null device records each sound
// in the state dump, and in an offscreen window through OpenAL Soft's wave-file output.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/store/SettingsStore.h"
#include "tests/e2e/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Gives each test its own folder, named by process and test, for stored settings, state dumps and
// audio output. Tests running side by side then cannot overwrite each other's files.
class SoundRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("skyramp_sound_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes to the folder that Run passes as --data-dir, so it has to be called before the run it
  // should affect.
  void StoreBothMutes() {
    auto store = sky::SettingsStore::OpenFolder((dir_ / "data").string());
    store->SetInt("IsMusicMuted", 1);
    store->SetInt("IsSFXMuted", 1);
  }

  skyramp_test::ProgramRun Run(const std::string& prefix, const std::string& args) {
    return skyramp_test::RunSkyramp(
        "--log-level warning --data-dir '" + (dir_ / "data").string() + "' " + args, dir_, prefix);
  }

  json HeadlessSounds() {
    const fs::path dump = dir_ / "dump.json";
    // The fixed seed and autoplay let the run go through its course without input.
    const auto run = Run("", "--headless --autoplay --seed 4 --dump-state '" + dump.string() + "'");
    EXPECT_EQ(run.exitCode, 0) << run;
    std::ifstream in(dump);
    json out;
    if (in) in >> out;
    return out.value("sounds", json());
  }

  // RMS of the file the wave driver wrote during a windowed run of `seconds`.
  double WindowedRunLevel(double seconds) {
    const fs::path wav = dir_ / "out.wav";
    const fs::path conf = dir_ / "alsoft.conf";
    // The temporary stream closes at the end of this statement, so the configuration is complete
    // on disk before the game starts.
    std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << wav.string() << "\n";
    // ALSOFT_DRIVERS would take precedence over the drivers line in the file, so it is removed
    // from the environment.
    const std::string prefix =
        "env -u ALSOFT_DRIVERS ALSOFT_CONF='" + conf.string() + "' SDL_VIDEODRIVER=offscreen";
    const auto run = Run(prefix, "--autoplay --seed 4 --seconds " + std::to_string(seconds));
    EXPECT_EQ(run.exitCode, 0) << run;
    SF_INFO info{};
    SNDFILE* file = sf_open(wav.string().c_str(), SFM_READ, &info);
    if (!file) {
      ADD_FAILURE() << "no wave output: " << sf_strerror(nullptr);
      // The negative level would pass the silence check, but the failure added above already fails
      // the test.
      return -1;
    }
    std::vector<float> samples(static_cast<std::size_t>(info.frames * info.channels));
    // The count is in single samples, not frames, to match a buffer of frames times channels.
    const sf_count_t read = sf_read_float(file, samples.data(), sf_count_t(samples.size()));
    sf_close(file);
    // Without a minimum length, an almost empty file would pass as silence.
    EXPECT_GT(info.frames, info.samplerate) << "less than a second written";
    double sum = 0;
    for (sf_count_t i = 0; i < read; ++i) sum += double(samples[i]) * samples[i];
    return read > 0 ? std::sqrt(sum / double(read)) : 0.0;
  }

  fs::path dir_;
};

// Returns the index of the clip's first play, or the list's size when it never played.
std::size_t FirstOf(const json& sounds, const std::string& clip) {
  for (std::size_t i = 0; i < sounds.size(); ++i)
    if (sounds[i]["clip"] == clip) return i;
  return sounds.size();
}

TEST_F(SoundRunTest, ARunPlaysEnginePopThudAndChimeInThatOrder) {
  const json sounds = HeadlessSounds();
  ASSERT_TRUE(sounds.is_array() && !sounds.empty()) << sounds.dump();
  const std::size_t engine = FirstOf(sounds, "Audio/EngineLoop");
  const std::size_t pop = FirstOf(sounds, "Audio/ParachuteOpen");
  const std::size_t thud = FirstOf(sounds, "Audio/LandingThud");
  const std::size_t chime = FirstOf(sounds, "Audio/ScoreChime");
  // With the chime known to be present, the chain of comparisons below also proves the other three
  // are: a missing clip would get the list's size and fail its comparison.
  ASSERT_LT(chime, sounds.size()) << sounds.dump(1);
  EXPECT_LT(engine, pop);
  EXPECT_LT(pop, thud);
  EXPECT_LT(thud, chime);
  EXPECT_LT(FirstOf(sounds, "Audio/Music"), sounds.size());
  for (const json& s : sounds) EXPECT_FALSE(s["mute"].get<bool>()) << s.dump();
}

TEST_F(SoundRunTest, StoredMutesSilenceEverySoundOfARun) {
  StoreBothMutes();
  const json sounds = HeadlessSounds();
  // An empty list would let the loop below pass without checking a sound.
  ASSERT_TRUE(sounds.is_array() && !sounds.empty()) << sounds.dump();
  for (const json& s : sounds) EXPECT_TRUE(s["mute"].get<bool>()) << s.dump();
  // The pitched effects skip a muted channel altogether.
  EXPECT_EQ(FirstOf(sounds, "Audio/ScoreChime"), sounds.size());
}

TEST_F(SoundRunTest, AWindowedRunIsAudibleAndSilentWithBothMutes) {
  EXPECT_GT(WindowedRunLevel(3), 0.01);
  // The audible run comes first because the mutes stay stored for the rest of the test.
  StoreBothMutes();
  EXPECT_LT(WindowedRunLevel(3), 1e-5);
}

}  // namespace
