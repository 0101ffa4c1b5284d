/*
 * Stores particles in parallel arrays whose slots below count are live; Add grows them together,
 * and Step ages, removes and moves.
 */
#include "engine/particles/ParticleBuffer.h"

namespace sky {

void ParticleBuffer::Reserve(std::size_t capacity) {
  if (capacity <= Capacity()) return;
  for (auto* v :
       {&px, &py, &pz, &vx, &vy, &vz, &age, &lifetime, &size, &cosR, &sinR, &r, &g, &b, &a})
    v->resize(capacity);
}

std::size_t ParticleBuffer::Add() {
  // From empty, capacity goes 16, 32, 64.
  if (count == Capacity()) Reserve(count < 16 ? 16 : count * 2);
  return count++;
}

void ParticleBuffer::Step(float dt, float gx, float gy, float gz, float damping) {
  // Removal first, so the integration below is one branch-free pass over live slots.
  std::size_t i = 0;
  while (i < count) {
    age[i] += dt;
    if (age[i] < lifetime[i]) {
      ++i;
      continue;
    }
    // i stays put: the particle moved in from the end has not been aged yet, so the next round
    // ages it. With 3 live and slot 0 expired, slot 2 moves to 0.
    const std::size_t last = --count;
    for (auto* v :
         {&px, &py, &pz, &vx, &vy, &vz, &age, &lifetime, &size, &cosR, &sinR, &r, &g, &b, &a})
      (*v)[i] = (*v)[last];
  }
  float* __restrict x = px.data();
  float* __restrict y = py.data();
  float* __restrict z = pz.data();
  float* __restrict u = vx.data();
  float* __restrict v = vy.data();
  float* __restrict w = vz.data();
  for (std::size_t k = 0; k < count; ++k) {
    u[k] = (u[k] + gx * dt) * damping;
    v[k] = (v[k] + gy * dt) * damping;
    w[k] = (w[k] + gz * dt) * damping;
    x[k] += u[k] * dt;
    y[k] += v[k] * dt;
    z[k] += w[k] * dt;
  }
}

}  // namespace sky
