#pragma once
// The one shared random generator, seedable from the command line.
#include <cstdint>
#include <random>

namespace sky::Random {
void Seed(std::uint32_t seed);
// [min, max): the upper bound is excluded; returns min when max <= min.
int Range(int min, int max);
// [min, max]: both ends included.
float Range(float min, float max);
// [0, 1].
float Value();
std::mt19937& Generator();
}  // namespace sky::Random
