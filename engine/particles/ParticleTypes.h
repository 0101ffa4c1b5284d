#pragma once
// Designer values of a particle system: a start value that is a constant or a random range,
// the emission shapes, bursts and the simulation space.
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace sky {

// A constant when min == max, else uniform in [min, max].
struct MinMaxFloat {
  float min = 0;
  float max = 0;
  float Draw(float unit) const { return min + (max - min) * unit; }
};

// A constant when both ends match, else a random blend between the two colours.
struct MinMaxColor {
  Color min{1, 1, 1, 1};
  Color max{1, 1, 1, 1};
};

enum class ParticleShape : std::uint8_t { Point, Sphere, Cone, Box };
enum class ParticleSpace : std::uint8_t { Local, World };

// `count` particles at `time` seconds into each cycle of the system's duration.
struct ParticleBurst {
  float time = 0;
  int count = 0;
};

}  // namespace sky
