#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "engine/core/Random.h"

namespace sky {
namespace {

// The draws are the game's own (the web build's library draws differently), yet they must stay
// the ones the native build always made from a seed: recorded runs and pinned outcomes rely on it.
TEST(RandomDraw, DrawsWhatTheNativeLibraryDrewFromTheSameSeed) {
  const std::pair<int, int> ranges[] = {{0, 2}, {0, 3},          {-5, 5},      {0, 1000000},
                                        {7, 8}, {-1000, 100000}, {0, 1 << 30}, {INT_MIN, INT_MAX}};
  for (const auto& [min, max] : ranges) {
    Random::Seed(42);
    std::mt19937 reference(42);
    for (int i = 0; i < 2000; ++i)
      ASSERT_EQ(Random::Range(min, max),
                std::uniform_int_distribution<int>(min, max - 1)(reference))
          << "[" << min << ", " << max << ") draw " << i;
  }
  Random::Seed(9);
  std::mt19937 reference(9);
  for (int i = 0; i < 2000; ++i) {
    const auto step = std::uniform_int_distribution<std::uint32_t>(0, 1u << 24)(reference);
    ASSERT_EQ(Random::Range(2.0f, 5.0f), 2.0f + 3.0f * (float(step) / float(1u << 24))) << i;
  }
}

}  // namespace
}  // namespace sky
