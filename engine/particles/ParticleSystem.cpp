#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Quoted.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleSystems.h"
#include "engine/physics/PhysicsWorld.h"

namespace sky {

SKY_REGISTER_COMPONENT(ParticleSystem);

namespace {
// Long spans are advanced in steps no longer than this, so drag and gravity stay smooth.
constexpr float kMaxStep = 1.0f / 30.0f;
// Past this many steps (over an hour at the step above) a span is covered in longer steps, so
// that a huge span still ends.
constexpr int kMaxSteps = 1 << 17;

const char* NonFiniteName(float value) {
  return std::isnan(value) ? "NaN" : value > 0 ? "infinity" : "-infinity";
}
}  // namespace

void ParticleSystem::OnCreate() {
  // Mixes the shared seed with the creation order: same seed, same scene, same particles.
  std::seed_seq seq{Random::CurrentSeed(), static_cast<std::uint32_t>(CreationIndex()),
                    static_cast<std::uint32_t>(CreationIndex() >> 32)};
  std::uint32_t out[1];
  seq.generate(out, out + 1);
  seed_ = out[0];
  rng_.seed(seed_);
}

void ParticleSystem::OnEnable() {
  Object().Owner().System<ParticleSystems>().Add(*this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  if (auto* systems = Object().Owner().FindSystem<ParticleSystems>()) systems->Remove(*this);
  // A hidden effect starts afresh when shown again.
  Stop();
  Clear();
}

void ParticleSystem::Restart() {
  particles_.Clear();
  time_ = 0;
  rateCarry_ = 0;
  rng_.seed(seed_);
}

void ParticleSystem::Play() {
  if (!emitting_ && particles_.count == 0) Restart();
  if (!emitting_) time_ = 0, rateCarry_ = 0;
  emitting_ = true;
  manual_ = false;
}

void ParticleSystem::Stop() {
  emitting_ = false;
}

void ParticleSystem::Clear() {
  particles_.Clear();
}

void ParticleSystem::Simulate(float span, bool withChildren, bool restart) {
  if (!withChildren) return SimulateSelf(span, restart);
  for (ParticleSystem* system : Object().GetComponentsInChildren<ParticleSystem>(true))
    system->SimulateSelf(span, restart);
}

void ParticleSystem::SimulateSelf(float span, bool restart) {
  if (!std::isfinite(span)) {
    Log::Warning("Particle system on " + Quoted(Object().Path()) + ": a simulation span of " +
                 NonFiniteName(span) + " seconds is ignored");
    return;
  }
  manual_ = true;
  if (restart) {
    Restart();
    emitting_ = true;
  }
  if (span <= 0) return;
  // Equal steps, so that the span is covered exactly.
  const float wanted = std::ceil(span / kMaxStep);
  const int steps = wanted < float(kMaxSteps) ? static_cast<int>(wanted) : kMaxSteps;
  for (int i = 0; i < steps; ++i) Advance(span / static_cast<float>(steps));
}

void ParticleSystem::Emit(int count) {
  // A full system takes nothing more: a burst of any size costs no more than its room.
  const auto cap = static_cast<std::size_t>(std::max(0, maxParticles));
  for (int i = 0; i < count && particles_.count < cap; ++i) EmitOne();
}

void ParticleSystem::Advance(float dt) {
  // A NaN or infinite step would spread into every particle and the system's clock.
  if (!std::isfinite(dt) || dt <= 0) return;
  const Vec3 g = Vec3{0, PhysicsWorld::kGravity * gravityModifier, 0};
  const Vec3 gravity =
      simulationSpace == ParticleSpace::Local ? glm::inverse(Object().Rotation()) * g : g;
  particles_.Step(dt, gravity.x, gravity.y, gravity.z, std::max(0.0f, 1.0f - drag * dt));
  if (!emitting_) return;

  const float from = time_, to = time_ + dt;
  // Bursts whose time falls in (from, to], and at time zero on the first step of a cycle.
  for (const ParticleBurst& burst : bursts)
    if ((burst.time > from || (from == 0 && burst.time == 0)) && burst.time <= to)
      Emit(burst.count);
  rateCarry_ += static_cast<double>(rateOverTime) * dt;
  // The small allowance keeps rounding from dropping a particle that is due. Every due particle
  // leaves the carry, also those a full system drops, whose number may exceed any int.
  const double due = std::trunc(rateCarry_ + 1e-6);
  rateCarry_ -= due;
  Emit(static_cast<int>(std::clamp(due, 0.0, double(std::numeric_limits<int>::max()))));
  time_ = to;
  if (time_ >= duration) {
    if (looping && duration > 0) {
      time_ = std::fmod(time_, duration);
      // The new cycle's bursts already due; at exactly zero the next step fires them.
      if (time_ > 0)
        for (const ParticleBurst& burst : bursts)
          if (burst.time <= time_) Emit(burst.count);
    } else {
      emitting_ = false;
    }
  }
}

void ParticleSystem::EmitOne() {
  // Position and direction in the system's own frame.
  Vec3 position{0, 0, 0}, direction{0, 0, 1};
  auto sphereDirection = [&] {
    const float z = Unit() * 2 - 1, phi = Unit() * 6.2831853f;
    const float rr = std::sqrt(std::max(0.0f, 1 - z * z));
    return Vec3{rr * std::cos(phi), rr * std::sin(phi), z};
  };
  switch (shape) {
    case ParticleShape::Point:
      direction = sphereDirection();
      break;
    case ParticleShape::Sphere:
      direction = sphereDirection();
      position = direction * (shapeRadius * std::cbrt(Unit()));
      break;
    case ParticleShape::Cone: {
      const float phi = Unit() * 6.2831853f, radial = std::sqrt(Unit());
      const float spread = glm::radians(std::clamp(shapeAngle, 0.0f, 90.0f)) * radial;
      position = Vec3{std::cos(phi), std::sin(phi), 0} * (shapeRadius * radial);
      direction = Vec3{std::cos(phi) * std::sin(spread), std::sin(phi) * std::sin(spread),
                       std::cos(spread)};
      break;
    }
    case ParticleShape::Box:
      position = (Vec3{Unit(), Unit(), Unit()} - 0.5f) * shapeBoxSize;
      break;
  }
  if (simulationSpace == ParticleSpace::World) {
    position = Object().TransformPoint(position);
    direction = Object().TransformDirection(direction);
  }
  const float speed = startSpeed.Draw(Unit());
  const float t = Unit();
  const Color& c0 = startColor.min;
  const Color& c1 = startColor.max;
  const float rotation = glm::radians(startRotation.Draw(Unit()));
  const std::size_t i = particles_.Add();
  ParticleBuffer& p = particles_;
  p.px[i] = position.x, p.py[i] = position.y, p.pz[i] = position.z;
  p.vx[i] = direction.x * speed, p.vy[i] = direction.y * speed, p.vz[i] = direction.z * speed;
  p.age[i] = 0;
  p.lifetime[i] = std::max(1e-3f, startLifetime.Draw(Unit()));
  p.size[i] = startSize.Draw(Unit());
  p.cosR[i] = std::cos(rotation), p.sinR[i] = std::sin(rotation);
  p.r[i] = c0.r + (c1.r - c0.r) * t, p.g[i] = c0.g + (c1.g - c0.g) * t;
  p.b[i] = c0.b + (c1.b - c0.b) * t, p.a[i] = c0.a + (c1.a - c0.a) * t;
}

void ParticleSystem::WriteQuads(const Vec3& right, const Vec3& up, std::vector<float>& out) const {
  const Mat4* toWorld =
      simulationSpace == ParticleSpace::Local ? &Object().LocalToWorld() : nullptr;
  WriteParticleQuads(particles_, toWorld, right, up, overLifetime, out);
}

}  // namespace sky
