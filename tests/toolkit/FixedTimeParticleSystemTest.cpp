#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "toolkit/FixedTimeParticleSystem.h"

namespace {

TEST(FixedTimeParticleSystem, AdvancesByThePhysicsStepWhateverTheFrameRate) {
  sky::Engine engine;
  auto& object = engine.CreateObject("Sparks");
  auto* ps = object.AddComponent<sky::ParticleSystem>();
  ps->rateOverTime = 0;
  ps->bursts = {{0, 1}};
  ps->startLifetime = {100, 100};
  ps->duration = 100;
  auto* driver = object.AddComponent<FixedTimeParticleSystem>();
  driver->ps = ps;
  driver->Play();
  EXPECT_TRUE(driver->playing);
  EXPECT_FLOAT_EQ(ps->Time(), 0);
  // Ten physics ticks of 0.02 s, in frames of uneven length.
  for (float dt : {0.05f, 0.01f, 0.07f, 0.03f, 0.04f}) engine.RunFrame(dt);
  EXPECT_NEAR(ps->Time(), 0.2f, 1e-5);
  EXPECT_NEAR(ps->Particles().age[0], 0.18f, 1e-5);  // born at the end of the first tick

  driver->Play();  // from zero again
  EXPECT_FLOAT_EQ(ps->Time(), 0);
  engine.RunFrame(0.02f);
  EXPECT_NEAR(ps->Time(), 0.02f, 1e-5);

  driver->Stop();
  engine.RunFrames(5, 0.02f);
  EXPECT_NEAR(ps->Time(), 0.02f, 1e-5);
  EXPECT_EQ(ps->ParticleCount(), 1u);  // stopping keeps the particles
}

}  // namespace
