// Every file of every fuzz target's corpus (the seeds and each crash or hang the fuzzer found)
// through the target's entry point, so the plain build checks them all on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

#include "engine/core/Log.h"
#include "tests/fuzz/FuzzTargets.h"

namespace skyramp::fuzz {
// Test names show the target's name, not its bytes.
void PrintTo(const Target& target, std::ostream* out) {
  *out << target.name;
}
}  // namespace skyramp::fuzz

namespace {

namespace fs = std::filesystem;

class CorpusReplay : public ::testing::TestWithParam<skyramp::fuzz::Target> {};

TEST_P(CorpusReplay, EveryFileEndsInAResultOrAnError) {
  const fs::path folder = fs::path(SKYRAMP_SOURCE_DIR) / "tests/fuzz/corpus" / GetParam().name;
  ASSERT_TRUE(fs::is_directory(folder)) << folder << " is missing";
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << folder << " has no seeds";
  sky::LogCapture quiet;  // the files are mostly bad input: their error lines are expected
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Named before it runs: a crash takes the process with it.
    std::fprintf(stderr, "replaying %s\n", file.string().c_str());
    GetParam().run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay, ::testing::ValuesIn(skyramp::fuzz::Targets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
