#pragma once
// The live particles of one system, struct-of-arrays so that the step and the quad writer run
// over plain float arrays. Dead particles are removed by moving the last one into their slot.
#include <cstddef>
#include <vector>

namespace sky {

struct ParticleBuffer {
  std::vector<float> px, py, pz;     // position (system space)
  std::vector<float> vx, vy, vz;     // velocity
  std::vector<float> age, lifetime;  // seconds
  std::vector<float> size;           // start size
  std::vector<float> cosR, sinR;     // start rotation about the view axis
  std::vector<float> r, g, b, a;     // start colour
  std::size_t count = 0;

  void Reserve(std::size_t capacity);
  std::size_t Capacity() const { return px.size(); }
  // The new particle's index; the caller fills every array at it.
  std::size_t Add();
  void Clear() { count = 0; }
  // Ages every particle by dt, drops those past their lifetime, then integrates the rest:
  // v += gravity dt, v *= damping, p += v dt.
  void Step(float dt, float gx, float gy, float gz, float damping);
};

}  // namespace sky
