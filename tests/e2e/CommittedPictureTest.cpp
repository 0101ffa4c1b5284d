/*
 * Checks the noise limits from both sides on a flat grey 100 x 100 picture, altered by known
 * amounts.
 */
#include "tests/e2e/CommittedPicture.h"

#include <gtest/gtest.h>

namespace {

sky::Bitmap Grey(int width, int height, std::uint8_t level) {
  return {width, height, std::vector<std::uint8_t>(std::size_t(4 * width * height), level)};
}

// The rasteriser's rounding passes; a changed look, however small its part of the frame, does not.
TEST(CommittedPicture, NoiseIsToleratedAndAChangedLookIsNot) {
  const sky::Bitmap committed = Grey(100, 100, 120);
  sky::Bitmap everywhereALittle = committed;
  // 5715 of 40000 channels move by 2: a mean of about 0.29, and no pixel past 16.
  for (std::size_t i = 0; i < everywhereALittle.rgba.size(); i += 7) everywhereALittle.rgba[i] += 2;
  sky::Bitmap aFewEdgePixels = committed;
  // Five of 10000 pixels is a share of 0.0005, half the limit.
  for (int p = 0; p < 5; ++p) aFewEdgePixels.rgba[std::size_t(4 * 997 * p % 40000)] = 255;
  sky::Bitmap aNewLabel = committed;  // 0.2% of the picture
  // The mean is only 0.06 here, so the changed share alone must catch it.
  for (int p = 0; p < 20; ++p) aNewLabel.rgba[std::size_t(4 * (5000 + p))] = 0;
  sky::Bitmap dimmer = committed;
  // No pixel passes 16 here, so the mean of 3 alone must catch it.
  for (auto& level : dimmer.rgba) level -= 3;

  EXPECT_TRUE(skyramp_test::Compare(committed, committed).WithinNoise());
  EXPECT_TRUE(skyramp_test::Compare(everywhereALittle, committed).WithinNoise());
  EXPECT_TRUE(skyramp_test::Compare(aFewEdgePixels, committed).WithinNoise());
  EXPECT_FALSE(skyramp_test::Compare(aNewLabel, committed).WithinNoise());
  EXPECT_FALSE(skyramp_test::Compare(dimmer, committed).WithinNoise());
  EXPECT_FALSE(skyramp_test::Compare(Grey(100, 99, 120), committed).WithinNoise());
}

}  // namespace
