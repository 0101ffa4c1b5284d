/*
 * Measures how far a newly drawn picture is from its committed copy and turns the result into a
 * test verdict. MatchesCommittedPicture loads both PNGs, passes their pixels to Compare and words
 * a failure from the numbers it gets back. PictureFolderFor picks the folder to draw into and
 * tells the caller whether to compare at all.
 */
#include "tests/e2e/CommittedPicture.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace skyramp_test {

PictureDifference Compare(const sky::Bitmap& drawn, const sky::Bitmap& committed) {
  PictureDifference difference;
  // The loop below indexes both buffers by the drawn picture's size, so unequal sizes must leave
  // here, with both measures still 0.
  if (drawn.width != committed.width || drawn.height != committed.height) {
    difference.sameSize = false;
    return difference;
  }
  const std::size_t pixels = drawn.rgba.size() / 4;
  std::size_t changed = 0;
  double levels = 0;
  for (std::size_t p = 0; p < pixels; ++p) {
    // A pixel counts once, by its worst channel, while every channel adds to the mean: one channel
    // 20 apart gives 1 changed pixel and 20 levels.
    int most = 0;
    for (std::size_t c = 0; c < 4; ++c) {
      const int apart = std::abs(int(drawn.rgba[4 * p + c]) - int(committed.rgba[4 * p + c]));
      most = std::max(most, apart);
      levels += apart;
    }
    if (most > PictureDifference::kNoiseLevels) ++changed;
  }
  // Two empty pictures keep both measures at 0 and so match, without a division by zero.
  if (pixels > 0) {
    difference.changedShare = double(changed) / double(pixels);
    difference.meanLevels = levels / double(4 * pixels);
  }
  return difference;
}

::testing::AssertionResult MatchesCommittedPicture(const std::filesystem::path& drawn,
                                                   const std::string& name) {
  const std::string committedPath =
      (std::filesystem::path(SKYRAMP_SOURCE_DIR) / "docs/screenshots" / name).string();
  const std::string redraw =
      "\nThe committed pictures are older than the game's look: redraw them all with "
      "tools/redraw_pictures.sh and commit docs/screenshots.";
  auto committed = sky::Texture::LoadPng(committedPath);
  if (!committed) return ::testing::AssertionFailure() << committed.Error().message << redraw;
  auto current = sky::Texture::LoadPng(drawn.string());
  if (!current) return ::testing::AssertionFailure() << current.Error().message;
  const PictureDifference difference = Compare((*current)->Pixels(), (*committed)->Pixels());
  if (difference.WithinNoise()) return ::testing::AssertionSuccess();
  std::ostringstream why;
  why << "docs/screenshots/" << name << " differs from the picture drawn now (" << drawn.string()
      << "): ";
  if (!difference.sameSize)
    why << "its size differs";
  else
    why << 100 * difference.changedShare << "% of its pixels changed (at most "
        << 100 * PictureDifference::kMostChangedShare << "% may), mean difference "
        << difference.meanLevels << " levels (at most " << PictureDifference::kMostMeanLevels
        << ")";
  return ::testing::AssertionFailure() << why.str() << redraw;
}

PictureFolder PictureFolderFor(const char* variable, const std::string& temporaryName) {
  // Being set is enough: even an empty value counts as a request. Otherwise the process id keeps
  // test processes running side by side apart.
  if (const char* requested = std::getenv(variable)) return {requested, true};
  return {std::filesystem::path(::testing::TempDir()) /
              (temporaryName + "_" + std::to_string(::getpid())),
          false};
}

}  // namespace skyramp_test
