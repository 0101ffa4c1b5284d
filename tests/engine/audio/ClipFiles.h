#pragma once
// Sound made for the audio tests: a tone as samples or as a file of any format libsndfile
// writes, in a temporary folder of the test's own.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/TestFolder.h"

namespace sky::test {

inline std::vector<std::int16_t> Tone(double seconds, int channels, int rate = 22050) {
  std::vector<std::int16_t> out;
  const auto frames = static_cast<std::size_t>(seconds * rate);
  for (std::size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      out.push_back(static_cast<std::int16_t>(8000 * std::sin(i * 0.05)));
  return out;
}

inline void WriteClip(const std::string& file, int format, double seconds, int channels = 1) {
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  auto samples = Tone(seconds, channels);
  sf_writef_short(f, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
  sf_close(f);
}

// The audio tests' own folder, removed with them.
class TempFolder {
 public:
  std::string File(const std::string& name) const { return (folder_.Path() / name).string(); }
  std::string Folder() const { return folder_.Path().string(); }

 private:
  skyramp_test::TestFolder folder_{"skyramp-audio"};
};

}  // namespace sky::test
