/*
 * Runs the decoration components in a small engine and reads the outcome from the object, mesh or
 * material they act on. Each test that needs an engine builds its own, and sets the component's
 * fields after adding it but before the first frame. Most expected values are a rate multiplied by
 * the simulated time, so frame counts and frame lengths are part of each expectation.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "gameplay/ClampRotation.h"
#include "gameplay/SimpleRotator.h"
#include "gameplay/SimpleRotatorV2.h"
#include "gameplay/UVPanner.h"
#include "gameplay/UVPannerPerformance.h"

namespace {

// Simulates 50 frames of 0.02 s, one second in all, and returns the yaw: 15 x 2 x 1 = 30 degrees.
// A frame is as long as a physics step here, so the three update moments get the same total time.
// The engine is local, so no rotation carries over between calls.
float YawAfterOneSecond(eUpdateType type) {
  sky::Engine engine;
  auto* rotator = engine.CreateObject("Fan").AddComponent<SimpleRotator>();
  rotator->UpdateType = type;
  rotator->Speed = 2;
  rotator->RotationVector = {0, 15, 0};
  engine.RunFrames(50, 0.02f);
  return rotator->Object().EulerAngles().y;
}

}  // namespace

TEST(SimpleRotatorTest, EveryMomentTurnsAtTheSameRate) {
  for (eUpdateType type :
       {eUpdateType::EveryFrame, eUpdateType::EveryPhysicsTick, eUpdateType::AfterFrame})
    EXPECT_NEAR(YawAfterOneSecond(type), 30, 0.01f) << static_cast<int>(type);
}

TEST(SimpleRotatorTest, PhysicsTickTurnsInFixedSteps) {
  sky::Engine engine;
  auto* rotator = engine.CreateObject("Fan").AddComponent<SimpleRotator>();
  rotator->UpdateType = eUpdateType::EveryPhysicsTick;
  rotator->Speed = 1;
  rotator->RotationVector = {0, 100, 0};
  engine.RunFrame(0.01f);  // half a physics step: no tick yet
  EXPECT_NEAR(rotator->Object().EulerAngles().y, 0, 1e-4f);
  // The second half completes a step of 0.02 s, and its whole turn arrives at once: 100 x 0.02 = 2
  // degrees.
  engine.RunFrame(0.01f);
  EXPECT_NEAR(rotator->Object().EulerAngles().y, 2, 1e-3f);
}

TEST(SimpleRotatorTest, TurnsAboutItsOwnAxes) {
  sky::Engine engine;
  auto& wheel = engine.CreateObject("Wheel");
  wheel.SetEulerAngles({0, 90, 0});  // own x axis now points along world -z
  auto* rotator = wheel.AddComponent<SimpleRotatorV2>();
  rotator->Speed = 1;
  rotator->RotationVector = {30, 0, 0};
  // A third of a second at 30 degrees per second gives 10 degrees about the wheel's own x axis,
  // seen as pitch with the yaw still 90. A turn about the world's x axis would show up as roll
  // instead.
  engine.RunFrame(1.0f / 3.0f);
  const sky::Vec3 e = wheel.EulerAngles();
  EXPECT_NEAR(e.x, 10, 1e-3f);
  EXPECT_NEAR(e.y, 90, 1e-3f);
}

TEST(ClampRotationTest, ClampsLocalAnglesToTheDefaultBand) {
  struct Case {
    sky::Vec3 in, out;
  } cases[] = {{{45, -50, 20}, {30, -30, 10}}, {{10, 350, 5}, {10, -10, 5}}};
  for (const Case& c : cases) {
    sky::Engine engine;
    auto& obj = engine.CreateObject("Lamp");
    obj.AddComponent<ClampRotation>();
    obj.SetLocalEulerAngles(c.in);
    const sky::Quat before = obj.LocalRotation();
    engine.RunFrame(0.02f);
    // Measures the angle between the two rotations, because one rotation can be written with
    // different Euler angles, such as 350 and -10.
    EXPECT_LT(sky::Math::Angle(obj.LocalRotation(), sky::Math::FromEuler(c.out)), 0.01f);
    // This pose already lies within the band, as 350 counts as -10, so the component must leave
    // the rotation as it was.
    if (c.in == sky::Vec3{10, 350, 5}) {
      EXPECT_LT(sky::Math::Angle(obj.LocalRotation(), before), 0.01f);
    }
  }
}

// The two limits may come in either order, and the angle is wrapped before it is clamped: 390
// becomes 30, which is the upper limit itself.
TEST(ClampRotationTest, ClampAngleReadsBandInEitherOrder) {
  EXPECT_FLOAT_EQ(ClampRotation::ClampAngle(200, 30, -30), -30);  // 200 wraps to -160
  EXPECT_FLOAT_EQ(ClampRotation::ClampAngle(45, -30, 30), 30);
  EXPECT_FLOAT_EQ(ClampRotation::ClampAngle(-45, -30, 30), -30);
  EXPECT_FLOAT_EQ(ClampRotation::ClampAngle(390, 30, -30), 30);
}

namespace {
// A unit square of two triangles whose UVs equal the x and y of its corners. Corner 2 is at (1,
// 1), so a scale or a scroll on either axis shows there.
std::shared_ptr<sky::Mesh> Quad() {
  auto mesh = std::make_shared<sky::Mesh>("quad");
  mesh->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  mesh->SetUvs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  mesh->SetIndices({0, 1, 2, 0, 2, 3});
  return mesh;
}
}  // namespace

TEST(UVPannerTest, ScalesOnceThenScrollsItsOwnCopy) {
  sky::Engine engine;
  auto shared = Quad();
  auto& belt = engine.CreateObject("Belt");
  auto* renderer = belt.AddComponent<sky::MeshRenderer>();
  renderer->SetMesh(shared);
  auto* panner = belt.AddComponent<UVPanner>();
  panner->MeshHolder = renderer;
  panner->UVScale = {2, 2};
  panner->UVPanDirection = {1, 0};
  panner->AnimationSpeed = 0.5f;

  engine.RunFrame(0.2f);
  // The panner must have given the renderer a mesh of its own, since changing the shared one would
  // alter it for every other user.
  ASSERT_NE(renderer->GetMesh(), shared);
  EXPECT_EQ(shared->Uvs()[2], sky::Vec2(1, 1));  // the shared mesh is untouched
  // Scaled to (2, 2), then one scroll of 0.5 x 0.2.
  EXPECT_NEAR(renderer->GetMesh()->Uvs()[2].x, 2.1f, 1e-5f);
  EXPECT_NEAR(renderer->GetMesh()->Uvs()[2].y, 2.0f, 1e-5f);
}

// AnimationSpeed is not set here, so after five frames the scale alone shows: corner 1 goes from
// (1, 0) to (2, 0). Scaling again on each frame would have taken it further.
TEST(UVPannerTest, StillAtZeroSpeed) {
  sky::Engine engine;
  auto& belt = engine.CreateObject("Belt");
  auto* renderer = belt.AddComponent<sky::MeshRenderer>();
  renderer->SetMesh(Quad());
  auto* panner = belt.AddComponent<UVPanner>();
  panner->MeshHolder = renderer;
  panner->UVScale = {2, 2};
  panner->UVPanDirection = {1, 1};
  engine.RunFrames(5, 0.1f);
  EXPECT_EQ(renderer->GetMesh()->Uvs()[1], sky::Vec2(2, 0));
}

// A frame writes the stored offset to the material first and then advances it by 2 x 0.25 = 0.5.
// After two frames the material therefore shows 0.5 while m_TextureOffset already holds 1.0.
TEST(UVPannerPerformanceTest, ShowsOffsetOfThePreviousFrame) {
  sky::Engine engine;
  sky::MaterialAsset water;
  const std::shared_ptr<sky::Material>& material = water.Get();
  auto* panner = engine.CreateObject("Water").AddComponent<UVPannerPerformance>();
  panner->Material = &water;
  panner->TextureName = sky::Material::kMainTexture;
  panner->AnimationDir = {0, 1};
  panner->AnimationSpeed = 2;
  engine.RunFrame(0.25f);
  EXPECT_EQ(material->GetTextureOffset(), sky::Vec2(0, 0));
  engine.RunFrame(0.25f);
  EXPECT_NEAR(material->GetTextureOffset().y, 0.5f, 1e-6f);
  EXPECT_NEAR(panner->m_TextureOffset.y, 1.0f, 1e-6f);
}
