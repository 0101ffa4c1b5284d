#pragma once
// The README's pictures (docs/screenshots) against the same pictures drawn by the current code.
// llvmpipe's float rounding moves a few pixels by a few levels between machines and driver
// versions; a change of the game's look moves many pixels far. So a pixel counts as changed
// only past a channel difference that noise does not reach, and a picture as stale only when
// more than a small share of its pixels changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/Texture.h"

namespace skyramp_test {

struct PictureDifference {
  bool sameSize = true;
  double changedShare = 0;  // of pixels with a channel more than kNoiseLevels apart
  double meanLevels = 0;    // mean absolute channel difference, in levels of 255

  static constexpr int kNoiseLevels = 16;
  static constexpr double kMostChangedShare = 0.001;
  static constexpr double kMostMeanLevels = 0.5;
  bool WithinNoise() const {
    return sameSize && changedShare <= kMostChangedShare && meanLevels <= kMostMeanLevels;
  }
};

PictureDifference Compare(const sky::Bitmap& drawn, const sky::Bitmap& committed);

// Success when docs/screenshots/<name> is the picture at `drawn` within the noise; else how they
// differ and the one command that redraws every committed picture.
::testing::AssertionResult MatchesCommittedPicture(const std::filesystem::path& drawn,
                                                   const std::string& name);

// The folder a picture test draws into: the committed pictures' folder is redrawn only on request
// (`variable` set to it by tools/redraw_pictures.sh), a temporary one otherwise.
struct PictureFolder {
  std::filesystem::path path;
  bool redrawing = false;  // drawing on request: nothing to compare with
};
PictureFolder PictureFolderFor(const char* variable, const std::string& temporaryName);

}  // namespace skyramp_test
