/*
 * Compares the printf and strtod forms with ShortestText and ParseDouble, which serve as the
 * reference, so no expected text is written out. Writing is checked on hand-picked edge values,
 * then on random bit patterns, then on a dense grid of ordinary values. Reading is checked on good
 * and malformed texts, where both parsers must agree on refusal as well as on the value.
 */
#include "engine/core/FloatText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace sky {
namespace {

// The web build's printf forms must give the standard library's texts exactly: state dumps,
// recordings and result lines are compared across the two builds.
TEST(FloatText, PrintfFormMatchesToCharsOnEveryKindOfFloat) {
  const float table[] = {0.0f,
                         -0.0f,
                         1.0f,
                         -1.0f,
                         0.1f,
                         2.75f,
                         420.0f,
                         1e4f,
                         1e5f,
                         123456.0f,
                         1234567.0f,
                         16777216.0f,
                         1e20f,
                         1e-5f,
                         1.5e-4f,
                         0.001f,
                         std::numeric_limits<float>::min(),
                         std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()};
  for (float value : table)
    EXPECT_EQ(ShortestTextByPrintf(value), ShortestText(value)) << ShortestText(value);
  std::mt19937 random(7);
  for (int i = 0; i < 200000; ++i) {
    // Drawing bits rather than values spreads the samples over the exponents, so tiny and huge
    // floats turn up as often as ordinary ones.
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isnan(value)) continue;
    ASSERT_EQ(ShortestTextByPrintf(value), ShortestText(value)) << ShortestText(value);
  }
  // The game's own range: positions, times and volumes of a few digits.
  for (int i = -20000; i <= 20000; ++i) {
    // Sixty-fourths are exact in binary and thousandths are not: i = 1 gives about 0.016625, i =
    // 20000 about 332.5.
    const float value = float(i) / 64.0f + float(i) * 1e-3f;
    ASSERT_EQ(ShortestTextByPrintf(value), ShortestText(value)) << ShortestText(value);
  }
}

TEST(FloatText, StrtodFormReadsWhatFromCharsReads) {
  // Plain strtod would skip the blank in " 1", read "0x10" as hex and stop quietly after "1.2" in
  // "1.2.3".
  const char* table[] = {"0",        "-0",  "2.75",  ".5",  "5.",   "1e3", "1E-3",
                         "-12.5e+2", "+1",  " 1",    "1 ",  "0x10", "1e",  "-",
                         "",         "abc", "1.2.3", "inf", "-inf", "nan", "1e999"};
  for (const char* text : table) {
    const std::optional<double> expected = ParseDouble(text);
    const std::optional<double> got = ParseDoubleByStrtod(text);
    ASSERT_EQ(got.has_value(), expected.has_value()) << '"' << text << '"';
    // NaN is unequal even to itself, so for it only the presence of a value is compared.
    if (expected && !std::isnan(*expected)) {
      EXPECT_EQ(*got, *expected) << '"' << text << '"';
    }
  }
}

}  // namespace
}  // namespace sky
