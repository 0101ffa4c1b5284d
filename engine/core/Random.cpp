#include "engine/core/Random.h"

namespace sky::Random {

std::mt19937& Generator() {
  static std::mt19937 generator(12345u);  // the default seed of CurrentSeed
  return generator;
}

namespace {
std::uint32_t g_seed = 12345u;
}  // namespace

// The standard distributions are not the same on every standard library (a seed would play
// differently natively and on the web), so draws are made here from the generator's 32-bit words,
// as GCC's library does it (Lemire's multiply-and-reject): native runs draw what they always drew.
std::uint32_t Below(std::uint32_t range) {
  std::uint64_t product = std::uint64_t(Generator()()) * range;
  auto low = static_cast<std::uint32_t>(product);
  if (low < range) {
    const std::uint32_t threshold = (0u - range) % range;
    while (low < threshold) {
      product = std::uint64_t(Generator()()) * range;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<std::uint32_t>(product >> 32);
}

void Seed(std::uint32_t seed) {
  g_seed = seed;
  Generator().seed(seed);
}

std::uint32_t CurrentSeed() {
  return g_seed;
}

int Range(int min, int max) {
  if (max <= min) return min;
  // In unsigned arithmetic, as the whole range of int may be drawn; the sum wraps into int.
  const auto from = static_cast<std::uint32_t>(min);
  return static_cast<int>(from + Below(static_cast<std::uint32_t>(max) - from));
}

float Range(float min, float max) {
  if (max <= min) return min;
  // Both ends included: draw on a closed grid of 2^24 steps.
  const std::uint32_t step = Below((1u << 24) + 1);
  return min + (max - min) * (static_cast<float>(step) / static_cast<float>(1u << 24));
}

float Value() {
  return Range(0.0f, 1.0f);
}

}  // namespace sky::Random
