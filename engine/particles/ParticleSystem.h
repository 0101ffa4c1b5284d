#pragma once
// A particle effect on a scene object: emission by rate and bursts from a shape, start values
// as constants or random ranges, gravity, drag, colour and size over lifetime, in the object's
// space or the world's. The particle frame system advances playing systems once per frame;
// Simulate advances one by a given span instead (and keeps it out of the frame advance until
// the next Play). Each system draws from its own random stream, seeded from the shared seed
// and its creation order, so a seeded run repeats exactly.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/particles/ParticleBuffer.h"
#include "engine/particles/ParticleQuads.h"
#include "engine/particles/ParticleTypes.h"

namespace sky {

class ParticleSystem : public Component {
 public:
  // Designer fields.
  float duration = 5;  // seconds of one emission cycle
  bool looping = true;
  bool playOnAwake = true;  // plays whenever enabled
  int maxParticles = 1000;
  ParticleSpace simulationSpace = ParticleSpace::Local;
  MinMaxFloat startLifetime{5, 5};
  MinMaxFloat startSpeed{5, 5};
  MinMaxFloat startSize{1, 1};
  MinMaxFloat startRotation{0, 0};  // degrees
  MinMaxColor startColor;
  float gravityModifier = 0;  // times the world's gravity
  float drag = 0;             // v *= max(0, 1 - drag dt), as rigid bodies
  float rateOverTime = 10;    // particles per second
  std::vector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 1;       // sphere and cone
  float shapeAngle = 25;       // cone, degrees from its axis (+Z)
  Vec3 shapeBoxSize{1, 1, 1};  // box
  ParticleLook overLifetime;   // colour and size multipliers from birth to death

  void Play();
  // Stops emitting; live particles play out.
  void Stop();
  // Removes every live particle.
  void Clear();
  // Advances by `span` seconds now (children's systems too when asked); `restart` first clears
  // and starts from time zero. The frame advance leaves the system alone until Play. A span that
  // is not a finite number changes nothing and logs a warning naming the object.
  void Simulate(float span, bool withChildren = true, bool restart = true);
  // Emits `count` particles at once.
  void Emit(int count);

  bool IsEmitting() const { return emitting_; }
  // Emitting, or particles still alive.
  bool IsPlaying() const { return emitting_ || particles_.count > 0; }
  bool IsAdvancedByFrame() const { return !manual_; }
  std::size_t ParticleCount() const { return particles_.count; }
  float Time() const { return time_; }
  const ParticleBuffer& Particles() const { return particles_; }

  // One step of `dt` seconds: emission, then ageing and motion. The frame system calls it. A step
  // that is not a positive finite number of seconds does nothing.
  void Advance(float dt);
  // Camera-facing quads of the live particles in world space (see ParticleQuads.h).
  void WriteQuads(const Vec3& cameraRight, const Vec3& cameraUp, std::vector<float>& out) const;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Restart();
  void EmitOne();
  float Unit() { return unit_(rng_); }
  void SimulateSelf(float span, bool restart);

  ParticleBuffer particles_;
  std::mt19937 rng_;
  std::uniform_real_distribution<float> unit_{0.0f, 1.0f};
  std::uint32_t seed_ = 0;
  float time_ = 0;
  double rateCarry_ = 0;
  bool emitting_ = false;
  bool manual_ = false;
};

}  // namespace sky
