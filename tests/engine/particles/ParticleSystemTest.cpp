/*
 * Drives particle systems by hand with Advance, Emit and Simulate, or through the engine's frames,
 * and compares counts, positions and quads with values worked out from rates, times and speeds.
 * The fixture's system has no emission rate, no speed and a lifetime of one second, so a test sets
 * just what it measures. Counts are of living particles, so tests that add up emissions choose
 * lifetimes longer than the time they simulate. Random draws come from one shared seed, which the
 * repeatability tests rely on.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/FieldSet.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystems.h"

namespace {

using sky::ParticleSystem;
using sky::Vec3;

class ParticleSystemTest : public testing::Test {
 protected:
  // A system that emits nothing by itself: tests pick the emission they look at.
  ParticleSystem& Make(const std::string& name = "Effect") {
    auto& object = engine.CreateObject(name);
    auto* ps = object.AddComponent<ParticleSystem>();
    ps->rateOverTime = 0;
    ps->startLifetime = {1, 1};
    ps->startSpeed = {0, 0};
    return *ps;
  }
  sky::Engine engine;
};

TEST_F(ParticleSystemTest, RateAndBurstsEmitWhatTheyPromiseWithinTheMaximum) {
  ParticleSystem& ps = Make();
  ps.rateOverTime = 10;
  // A burst is a time within the cycle and a count.
  ps.bursts = {{0, 5}, {0.5f, 3}};
  ps.duration = 10;
  ps.Play();
  for (int i = 0; i < 10; ++i) ps.Advance(0.05f);  // 0.5 s: 5 by rate, both bursts
  EXPECT_EQ(ps.ParticleCount(), 13u);
  // Another 0.1 s at 10 per second adds one particle, 13 + 1 = 14, which just reaches the new
  // maximum. The first ones are 0.6 s old at most and still alive.
  ps.maxParticles = 14;
  for (int i = 0; i < 10; ++i) ps.Advance(0.01f);
  EXPECT_EQ(ps.ParticleCount(), 14u);
}

TEST_F(ParticleSystemTest, ARateOrBurstOfAnySizeFillsTheMaximumAndKeepsNoExcess) {
  struct Case {
    float rate;
    int burst;
  };
  // The rate asks for 1e30 * 0.02 = 2e28 particles in one step, far beyond an int; the burst asks
  // for the largest int.
  for (const Case& c : {Case{1e30f, 0}, Case{0, std::numeric_limits<int>::max()}}) {
    ParticleSystem& ps = Make();
    ps.maxParticles = 20;
    ps.rateOverTime = c.rate;
    ps.bursts = {{0, c.burst}};
    ps.startLifetime = {0.05f, 0.05f};
    ps.Play();
    ps.Advance(0.02f);
    EXPECT_EQ(ps.ParticleCount(), 20u) << c.rate << " " << c.burst;
    // The particles the full system dropped are not emitted later.
    ps.rateOverTime = 0;
    // Five steps make 0.1 s, twice the lifetime, so the first 20 are gone and a kept backlog would
    // show up as new particles.
    for (int i = 0; i < 5; ++i) ps.Advance(0.02f);
    EXPECT_EQ(ps.ParticleCount(), 0u) << c.rate << " " << c.burst;
  }
}

TEST_F(ParticleSystemTest, ALoopingBurstFiresOncePerCycle) {
  ParticleSystem& ps = Make();
  ps.duration = 0.5f;
  ps.bursts = {{0, 2}, {0.25f, 1}};
  // With so long a life nothing dies during the test, and the count is the total emitted.
  ps.startLifetime = {100, 100};
  ps.Play();
  // 20 * 0.125 s = 2.5 s, and 2.5 / 0.5 = 5 cycles of 2 + 1 particles, 15 in all. These fractions
  // are exact in binary, so no rounding shifts the end of a cycle.
  for (int i = 0; i < 20; ++i) ps.Advance(0.125f);  // five cycles, ending exactly on one
  EXPECT_EQ(ps.ParticleCount(), 15u);
  ps.Advance(0.125f);  // the sixth cycle's burst at zero
  EXPECT_EQ(ps.ParticleCount(), 17u);
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheirLifetimeAndANonLoopingSystemStopsEmitting) {
  ParticleSystem& ps = Make();
  ps.looping = false;
  ps.duration = 0.1f;
  ps.bursts = {{0, 4}};
  ps.startLifetime = {0.3f, 0.3f};
  ps.Play();
  // One step as long as the duration: the burst must still fire although emission ends within the
  // same step.
  ps.Advance(0.1f);
  EXPECT_EQ(ps.ParticleCount(), 4u);
  EXPECT_FALSE(ps.IsEmitting());
  EXPECT_TRUE(ps.IsPlaying());  // particles still alive
  ps.Advance(0.15f);
  EXPECT_EQ(ps.ParticleCount(), 4u);
  ps.Advance(0.2f);  // born at the end of the first step: now 0.35 s old
  EXPECT_EQ(ps.ParticleCount(), 0u);
  EXPECT_FALSE(ps.IsPlaying());
}

TEST_F(ParticleSystemTest, GravityAndDragMoveParticlesLikeRigidBodies) {
  ParticleSystem& ps = Make();
  ps.shape = sky::ParticleShape::Box;  // straight along +Z
  // A box without extent puts the particle exactly at the origin, so its position afterwards is
  // pure movement.
  ps.shapeBoxSize = {0, 0, 0};
  ps.startSpeed = {10, 10};
  ps.startLifetime = {5, 5};
  ps.gravityModifier = 1;
  ps.drag = 0.5f;
  ps.Play();
  ps.Emit(1);
  ps.Advance(0.1f);
  const auto& p = ps.Particles();
  // The factor is 0.95. Gravity is added before the damping, giving vy = -0.981 * 0.95, about
  // -0.932, and the position moves with the already damped speed: pz = 9.5 * 0.1 = 0.95.
  const float damping = 1 - 0.5f * 0.1f;
  EXPECT_NEAR(p.vz[0], 10 * damping, 1e-4);
  EXPECT_NEAR(p.vy[0], -9.81f * 0.1f * damping, 1e-4);
  EXPECT_NEAR(p.pz[0], 10 * damping * 0.1f, 1e-4);
}

TEST_F(ParticleSystemTest, ShapesEmitFromTheirVolumes) {
  struct Case {
    sky::ParticleShape shape;
    float maxDistance;  // from the origin
  };
  // The box is 2 on each side, so its corners lie sqrt(3), about 1.732, from the centre; 1.74
  // leaves a little room. Sphere and cone are bounded by the radius of 2.
  for (const Case& c :
       {Case{sky::ParticleShape::Point, 0.0f}, Case{sky::ParticleShape::Sphere, 2.0f},
        Case{sky::ParticleShape::Cone, 2.0f}, Case{sky::ParticleShape::Box, 1.74f}}) {
    ParticleSystem& ps = Make();
    ps.shape = c.shape;
    ps.shapeRadius = 2;
    ps.shapeBoxSize = {2, 2, 2};
    ps.shapeAngle = 30;
    ps.startSpeed = {1, 1};
    ps.Play();
    ps.Emit(200);
    // No step has been taken since Emit, so these are the places and velocities of birth.
    const auto& p = ps.Particles();
    for (std::size_t i = 0; i < p.count; ++i) {
      const Vec3 at{p.px[i], p.py[i], p.pz[i]};
      ASSERT_LE(glm::length(at), c.maxDistance + 1e-4f) << static_cast<int>(c.shape);
      // The speed is 1, so vz is the cosine of the angle to the axis: at least 0.866 for 30
      // degrees. The cone starts from a flat disc, hence z = 0.
      if (c.shape == sky::ParticleShape::Cone) {
        // Within 30 degrees of the axis.
        ASSERT_GE(p.vz[i], std::cos(glm::radians(30.0f)) - 1e-4f);
        ASSERT_NEAR(at.z, 0, 1e-5);
      }
    }
  }
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindLocalOnesMoveWithTheObject) {
  ParticleSystem& world = Make("World");
  ParticleSystem& local = Make("Local");
  world.simulationSpace = sky::ParticleSpace::World;
  for (ParticleSystem* ps : {&world, &local}) {
    ps->shape = sky::ParticleShape::Point;
    ps->Play();
    ps->Emit(1);
    // The move comes after the emission; only then do the two simulation spaces give different
    // results.
    ps->Object().SetPosition({5, 0, 0});
  }
  std::vector<float> quads;
  const Vec3 right{1, 0, 0}, up{0, 1, 0};
  world.WriteQuads(right, up, quads);
  EXPECT_NEAR(quads[0], -0.5f, 1e-5);  // first corner of a unit quad at the origin
  // The same vector is used again, and its first float is now the local system's: each call starts
  // the list afresh. The object's 5 minus half a quad gives 4.5.
  local.WriteQuads(right, up, quads);
  EXPECT_NEAR(quads[0], 4.5f, 1e-5);
}

TEST_F(ParticleSystemTest, QuadsFaceTheCameraAndAgeChangesSizeAndColour) {
  ParticleSystem& ps = Make();
  ps.simulationSpace = sky::ParticleSpace::World;
  ps.shape = sky::ParticleShape::Point;
  ps.startSize = {2, 2};
  ps.startColor = {{1, 0.5f, 0, 1}, {1, 0.5f, 0, 1}};
  // Start and end colour, then start and end size; these are factors on what the particle was born
  // with, not replacements.
  ps.overLifetime = {{1, 1, 1, 1}, {0, 1, 1, 0}, 1, 3};
  ps.Play();
  ps.Emit(1);
  ps.Advance(0.5f);  // half its life
  std::vector<float> quads;
  const Vec3 right{0, 0, 1}, up{0, 1, 0};  // a camera looking along -X
  ps.WriteQuads(right, up, quads);
  // One particle fills exactly one quad's worth of floats.
  ASSERT_EQ(quads.size(), static_cast<std::size_t>(sky::kParticleQuadFloats));
  // Size 2 x 2 (halfway from 1 to 3) = 4: corners 2 away along the camera's axes.
  EXPECT_NEAR(quads[0], 0, 1e-5);
  // The first corner is -2 * right - 2 * up = (0, -2, -2), as right is the Z axis here.
  EXPECT_NEAR(quads[1], -2, 1e-5);
  EXPECT_NEAR(quads[2], -2, 1e-5);
  EXPECT_NEAR(quads[5], 0.5f, 1e-5);  // red halfway to 0
  // Green is born at 0.5 and its factor stays 1, so age leaves it alone.
  EXPECT_NEAR(quads[6], 0.5f, 1e-5);
  EXPECT_NEAR(quads[8], 0.5f, 1e-5);  // alpha halfway to 0
}

TEST_F(ParticleSystemTest, StopKeepsParticlesClearRemovesThemPlayStartsAgain) {
  ParticleSystem& ps = Make();
  ps.rateOverTime = 100;
  ps.startLifetime = {10, 10};
  ps.Play();
  ps.Advance(0.1f);
  ps.Stop();
  // Ten particles by now, 100 per second for 0.1 s; their life of 10 s rules out that deaths hide
  // new emissions.
  const std::size_t count = ps.ParticleCount();
  ps.Advance(0.1f);
  EXPECT_EQ(ps.ParticleCount(), count);
  ps.Clear();
  EXPECT_EQ(ps.ParticleCount(), 0u);
  ps.Play();
  ps.Advance(0.1f);
  // Ten and not more: neither the stopped time nor the cleared particles count towards the new
  // start.
  EXPECT_EQ(ps.ParticleCount(), 10u);
}

TEST_F(ParticleSystemTest, SimulateWithRestartRepeatsExactlyAndTakesTheSystemOffTheFrame) {
  ParticleSystem& ps = Make();
  ParticleSystem& child =
      *engine.CreateObject("Child", &ps.Object()).AddComponent<ParticleSystem>();
  for (ParticleSystem* s : {&ps, &child}) {
    s->rateOverTime = 50;
    // A range of speeds makes each position depend on a random draw, so equal positions below mean
    // that the restart repeats the draws too.
    s->startSpeed = {1, 4};
    s->startLifetime = {5, 5};
  }
  // The flags are: children as well, then restart.
  ps.Simulate(1.0f, true, true);
  // A copy, because the next Simulate overwrites the system's own arrays.
  const std::vector<float> first = ps.Particles().px;
  const std::size_t count = ps.ParticleCount();
  EXPECT_EQ(child.ParticleCount(), 50u);
  ps.Simulate(1.0f, true, true);
  EXPECT_EQ(ps.ParticleCount(), count);
  EXPECT_EQ(ps.Particles().px, first);

  ps.Simulate(0.5f, false, false);  // on from there, the child untouched
  // 50 particles from the first second plus 0.5 * 50 = 25 more; with a life of 5 s none has died.
  EXPECT_EQ(ps.ParticleCount(), 75u);
  EXPECT_EQ(child.ParticleCount(), 50u);
  // If the frames did advance it, these 0.3 s would add 15 particles.
  engine.RunFrames(3, 0.1f);  // the frame advance leaves it alone
  EXPECT_EQ(ps.ParticleCount(), 75u);
  // Play hands the system back to the frame advance.
  ps.Play();
  engine.RunFrame(0.1f);
  EXPECT_GT(ps.ParticleCount(), 75u);
}

TEST_F(ParticleSystemTest, ANonFiniteStepOrSpanChangesNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  ParticleSystem& ps = Make();
  ps.rateOverTime = 10;
  ps.Play();
  ps.Advance(0.5f);
  for (float dt : {nan, inf, -inf}) ps.Advance(dt);
  // The single valid step of 0.5 s is exact in binary, so the time can be compared without a
  // tolerance; at 10 per second it emitted 5 particles.
  EXPECT_EQ(ps.Time(), 0.5f);
  EXPECT_EQ(ps.ParticleCount(), 5u);

  struct Case {
    float span;
    const char* line;
  };
  for (const Case& c : {Case{nan, "a simulation span of NaN seconds is ignored"},
                        Case{inf, "a simulation span of infinity seconds is ignored"},
                        Case{-inf, "a simulation span of -infinity seconds is ignored"}}) {
    // A new capture for each case, so the list below must hold exactly one warning.
    sky::LogCapture log;
    ps.Simulate(c.span, false, true);  // not even the restart
    EXPECT_EQ(ps.Time(), 0.5f);
    EXPECT_EQ(ps.ParticleCount(), 5u);
    // An accepted Simulate would have taken the system off the frame advance.
    EXPECT_TRUE(ps.IsAdvancedByFrame());
    EXPECT_EQ(log.Texts(sky::LogLevel::Warning),
              std::vector<std::string>{std::string("Particle system on 'Effect': ") + c.line});
  }
  // A valid step still emits its 5 particles, which it could not if a NaN had got into the stored
  // time or emission remainder.
  ps.Advance(0.5f);
  EXPECT_EQ(ps.ParticleCount(), 10u);
}

// More steps than an int holds: the span is covered in longer steps and ends.
TEST_F(ParticleSystemTest, AHugeSpanIsSimulatedToItsEnd) {
  for (float span : {1e7f, 1e30f, std::numeric_limits<float>::max()}) {
    ParticleSystem& ps = Make();
    // Emission ends after 1 s and the last particle dies a second later, so any span far beyond 2
    // s must end with an empty system.
    ps.looping = false;
    ps.duration = 1;
    ps.rateOverTime = 10;
    ps.Simulate(span, false, true);
    EXPECT_FALSE(ps.IsEmitting()) << span;
    EXPECT_EQ(ps.ParticleCount(), 0u) << span;
  }
}

TEST_F(ParticleSystemTest, TheSharedSeedDecidesEveryStream) {
  // Seeding comes before the engine and the system are made, so that draws made during set-up
  // repeat as well. The velocities are returned as a copy and outlive the local engine.
  auto run = [](std::uint32_t seed) {
    sky::Random::Seed(seed);
    sky::Engine engine;
    auto* ps = engine.CreateObject("Effect").AddComponent<ParticleSystem>();
    ps->startSpeed = {0, 10};
    engine.RunFrames(10, 1 / 60.0f);
    return ps->Particles().vz;
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
  // Leaves the shared generator in a fixed state rather than wherever the last run ended.
  sky::Random::Seed(12345u);
}

TEST_F(ParticleSystemTest, DisabledSystemsAreNeitherAdvancedNorListed) {
  ParticleSystem& ps = Make();
  ps.rateOverTime = 100;
  // There is no call to Play: the system starts by itself and emits 100 * 0.1 = 10 particles in
  // this frame.
  engine.RunFrame(0.1f);
  EXPECT_EQ(ps.ParticleCount(), 10u);
  auto& systems = engine.System<sky::ParticleSystems>();
  EXPECT_EQ(systems.Systems(), (std::vector<ParticleSystem*>{&ps}));
  ps.Object().SetActive(false);
  EXPECT_TRUE(systems.Systems().empty());
  // Deactivating also removes the living particles, which is why the count after the restart is 10
  // and not 20.
  EXPECT_EQ(ps.ParticleCount(), 0u);
  ps.Object().SetActive(true);  // plays on awake again
  engine.RunFrame(0.1f);
  EXPECT_EQ(ps.ParticleCount(), 10u);
}

TEST(ParticleSystemFields, AreReadFromSceneFileValues) {
  // The field set is looked up by the component's type and then applied to an instance through
  // Read.
  const sky::FieldSet* set = sky::FieldRegistry::Get().Find(typeid(ParticleSystem));
  ASSERT_TRUE(set);
  sky::Engine engine;
  auto* ps = engine.CreateObject("Effect").AddComponent<ParticleSystem>();
  sky::ReadContext ctx("test.json");
  const auto json = sky::Json::parse(R"({"shape": "Sphere", "simulationSpace": "World",
      "startSize": {"min": 1, "max": 2}, "bursts": [{"time": 0.5, "count": 7}],
      "overLifetime": {"colorEnd": [1, 1, 1, 0], "sizeEnd": 3}})");
  ASSERT_TRUE(set->Read(ps, json, ctx)) << ctx.Error()->ToString();
  EXPECT_EQ(ps->shape, sky::ParticleShape::Sphere);
  EXPECT_EQ(ps->simulationSpace, sky::ParticleSpace::World);
  EXPECT_EQ(ps->startSize.max, 2);
  ASSERT_EQ(ps->bursts.size(), 1u);
  EXPECT_EQ(ps->bursts[0].count, 7);
  EXPECT_EQ(ps->overLifetime.sizeEnd, 3);

  // A separate context keeps this error apart from the successful read above.
  sky::ReadContext bad("test.json");
  EXPECT_FALSE(set->Read(ps, sky::Json::parse(R"({"shape": "Torus"})"), bad));
  // The error names the field by its path within the JSON value.
  EXPECT_EQ(bad.Error()->path, "/shape");
}

}  // namespace
