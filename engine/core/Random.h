#pragma once
// The one shared random generator, seedable from the command line.
#include <cstdint>
#include <random>

namespace sky::Random {
void Seed(std::uint32_t seed);
// The last seed given (12345 until one is), for streams of their own derived from it.
std::uint32_t CurrentSeed();
// [min, max): the upper bound is excluded; returns min when max <= min.
int Range(int min, int max);
// [min, max]: both ends included.
float Range(float min, float max);
// [0, 1].
float Value();
// [0, range), range > 0: the same draws from the same seed with every standard library.
std::uint32_t Below(std::uint32_t range);
std::mt19937& Generator();
}  // namespace sky::Random
