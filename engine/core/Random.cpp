#include "engine/core/Random.h"

namespace sky::Random {

std::mt19937& Generator() {
  static std::mt19937 generator(12345u);  // the default seed of CurrentSeed
  return generator;
}

namespace {
std::uint32_t g_seed = 12345u;
}  // namespace

void Seed(std::uint32_t seed) {
  g_seed = seed;
  Generator().seed(seed);
}

std::uint32_t CurrentSeed() {
  return g_seed;
}

int Range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

float Range(float min, float max) {
  if (max <= min) return min;
  // Both ends included: draw on a closed grid of 2^24 steps.
  const auto step = std::uniform_int_distribution<std::uint32_t>(0, 1u << 24)(Generator());
  return min + (max - min) * (static_cast<float>(step) / static_cast<float>(1u << 24));
}

float Value() {
  return Range(0.0f, 1.0f);
}

}  // namespace sky::Random
