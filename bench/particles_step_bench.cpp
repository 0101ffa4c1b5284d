// Cost of one frame of a particle system: 10,000 live particles aged, moved under gravity and
// drag, and written out as camera-facing quads, against the same work on the same
// struct-of-arrays data written as one plain loop.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/RatioReport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"

namespace {

// Times two versions of one particle frame and compares them. Filled builds the same emitter for
// both; BM_ParticleSystemStep then drives it through Advance and WriteQuads, while BM_PlainLoop
// takes its ParticleBuffer and does the arithmetic inline. The plain loop repeats Filled's
// gravity, drag and over-lifetime numbers by hand, so a change to one has to be made in the other.
constexpr int kParticles = 10000;
constexpr float kStep = 1.0f / 60;
const sky::Vec3 kRight{1, 0, 0}, kUp{0, 1, 0};

// A world-space system holding kParticles that outlive the benchmark.
sky::ParticleSystem& Filled(sky::Engine& engine) {
  auto* ps = engine.CreateObject("Effect").AddComponent<sky::ParticleSystem>();
  ps->simulationSpace = sky::ParticleSpace::World;
  ps->maxParticles = kParticles;
  ps->startLifetime = {1e6f, 1e6f};
  ps->startSpeed = {1, 5};
  ps->startSize = {0.5f, 1};
  ps->startRotation = {0, 360};
  ps->gravityModifier = 0.3f;
  ps->drag = 0.5f;
  ps->overLifetime = {{1, 1, 1, 1}, {1, 1, 1, 0}, 1, 2};
  ps->shape = sky::ParticleShape::Sphere;
  ps->Emit(kParticles);
  ps->Stop();
  return *ps;
}

void BM_ParticleSystemStep(benchmark::State& state) {
  sky::Engine engine;
  sky::ParticleSystem& ps = Filled(engine);
  std::vector<float> quads;
  for (auto _ : state) {
    ps.Advance(kStep);
    ps.WriteQuads(kRight, kUp, quads);
    benchmark::DoNotOptimize(quads.data());
  }
  state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(BM_ParticleSystemStep);

// By hand: one loop that ages, integrates and writes each particle's quad.
void BM_PlainLoop(benchmark::State& state) {
  sky::Engine engine;
  sky::ParticleBuffer p = Filled(engine).Particles();
  const sky::ParticleLook look{{1, 1, 1, 1}, {1, 1, 1, 0}, 1, 2};
  // Gravity 0.3 and drag 0.5 as set in Filled: gy is -2.943 and damping is 1 - 0.5 / 60, about
  // 0.9917 per step.
  const float gy = -9.81f * 0.3f, damping = 1 - 0.5f * kStep;
  std::vector<float> quads(p.count * sky::kParticleQuadFloats);
  static constexpr float kCorner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (auto _ : state) {
    float* o = quads.data();
    for (std::size_t i = 0; i < p.count; ++i) {
      p.age[i] += kStep;
      p.vx[i] *= damping;
      // Gravity is added before damping, and the positions below use the velocity already updated
      // in this step.
      p.vy[i] = (p.vy[i] + gy * kStep) * damping;
      p.vz[i] *= damping;
      p.px[i] += p.vx[i] * kStep;
      p.py[i] += p.vy[i] * kStep;
      p.pz[i] += p.vz[i] * kStep;
      const float t = p.age[i] / p.lifetime[i];
      // Half the edge length, since the corners sit at -1 and 1: size 1 at t 0.5 gives 0.5 * 1 *
      // 1.5 = 0.75.
      const float half = 0.5f * p.size[i] * (look.sizeStart + (look.sizeEnd - look.sizeStart) * t);
      const sky::Vec3 ax = (kRight * p.cosR[i] + kUp * p.sinR[i]) * half;
      const sky::Vec3 ay = (kUp * p.cosR[i] - kRight * p.sinR[i]) * half;
      const sky::Vec3 c{p.px[i], p.py[i], p.pz[i]};
      // The end colour differs from the start only in alpha, 1 to 0, so r, g and b need no
      // blending.
      const float alpha = p.a[i] * (1 - t);
      for (int k = 0; k < 4; ++k) {
        const sky::Vec3 v = c + ax * kCorner[k][0] + ay * kCorner[k][1];
        o[0] = v.x, o[1] = v.y, o[2] = v.z;
        // Corner signs become texture coordinates: (-1, 1) gives (0, 1).
        o[3] = kCorner[k][0] > 0 ? 1.0f : 0.0f, o[4] = kCorner[k][1] > 0 ? 1.0f : 0.0f;
        o[5] = p.r[i], o[6] = p.g[i], o[7] = p.b[i], o[8] = alpha;
        o += sky::kParticleVertexFloats;
      }
    }
    benchmark::DoNotOptimize(quads.data());
  }
  state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(BM_PlainLoop);

}  // namespace

int main(int argc, char** argv) {
  sky::Log::SetConsoleEnabled(false);
  return bench::RunWithRatios(argc, argv,
                              {{"particles_step", "BM_ParticleSystemStep", "BM_PlainLoop", 1.5}});
}
