/*
 * Holds the committed sound files to two checks driven by the kClips table. The first decodes the
 * listed files and tests size, channel count and, depending on the clip, length or loop join; the
 * second runs the sound generator again and compares its output with the same files. The two tests
 * share nothing but the table and the folder, so a clip added to the table comes under both.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/AssetPaths.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;

const std::string kFolder = std::string(SKYRAMP_SOURCE_DIR) + "/assets/Resources/Audio";

struct Clip {
  std::string name;
  bool loop;
};
const std::vector<Clip> kClips = {
    {"UIClick", false},       {"EngineLoop", true},      {"Wind", true},
    {"ParachuteOpen", false}, {"ParachuteClose", false}, {"LandingThud", false},
    {"ScoreChime", false},    {"LevelComplete", false},  {"LevelFailed", false},
    {"Cheers1", false},       {"Cheers2", false},        {"Music", true},
};

TEST(ClipAssets, EveryClipDecodesWithinItsSizeAndTheLoopsJoinSmoothly) {
  sky::LogCapture log;
  for (const Clip& c : kClips) {
    SCOPED_TRACE(c.name);
    const std::string file = kFolder + "/" + c.name + ".ogg";
    const bool music = c.name == "Music";
    // The limits are in bytes: 1,536,000 for the music and 204,800 for an effect. A missing file
    // makes file_size throw, which fails the test here.
    EXPECT_LT(fs::file_size(file), music ? 1500u * 1024 : 200u * 1024);
    auto clip = sky::AudioClip::FromFile(file);
    ASSERT_FALSE(clip->IsSilent());
    if (music) {
      EXPECT_GE(clip->Length(), 30.0);
      EXPECT_TRUE(clip->IsStreamed());
      EXPECT_EQ(clip->Channels(), 2);
      continue;
    }
    // Effects are mono, so that they can be placed in the scene.
    EXPECT_EQ(clip->Channels(), 1);
    if (!c.loop) continue;
    const auto& s = clip->Samples();
    // A loop jumps from its last sample to its first, and that jump may be no larger than the
    // largest step inside the clip. With a largest step of 900, an end at 500 and a start at -300
    // pass (800); a start at -500 would fail (1000).
    int largestStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
      largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
  }
  EXPECT_TRUE(log.Texts(sky::LogLevel::Error).empty());
}

std::vector<char> Bytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The committed clips are what the generator makes, byte for byte.
TEST(ClipAssets, GeneratorRemakesTheCommittedFiles) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // output.
  const fs::path out =
      fs::temp_directory_path() / ("skyramp-soundgen-" + std::to_string(::getpid()));
  fs::create_directories(out);
  const std::string command = std::string(SKYRAMP_SOUNDGEN) + " " + out.string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const Clip& c : kClips) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Bytes((out / (c.name + ".ogg")).string()) ==
                Bytes(kFolder + "/" + c.name + ".ogg"));
  }
  fs::remove_all(out);
}

}  // namespace
