/*
 * Checks ray casts, rigid body motion, trigger callbacks and compound or mesh colliders against
 * results worked out by hand. Each test builds a small scene in its own Engine through AddBox and
 * AddBody, runs frames of one physics tick each, then reads bodies and objects or casts rays
 * through the engine's PhysicsWorld. Rays double as a probe for where a collider really stands,
 * which can differ from what the object's transform says. TriggerLog turns callbacks into text
 * lines so that their order and number can be compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace sky {
namespace {

// Equal to the default fixed step, so RunFrame(kTick) runs one physics tick and n frames advance
// the simulation by n * 0.02 s.
constexpr float kTick = 0.02f;

// Position is the centre of the box and size its full extent, so the top lies at y + size.y / 2.
// Without a Rigidbody the collider is static. The returned reference belongs to the object in the
// engine and must not outlive it.
BoxCollider& AddBox(Engine& engine, const std::string& name, const Vec3& position, const Vec3& size,
                    const std::string& tag = "Untagged") {
  SceneObject& o = engine.CreateObject(name);
  o.SetPosition(position);
  o.SetTag(tag);
  auto* box = o.AddComponent<BoxCollider>();
  box->SetSize(size);
  return *box;
}

// A unit cube, so it rests with its centre 0.5 above the ground. The object is named "body" each
// time; a test that tells bodies apart by name has to rename them.
Rigidbody& AddBody(Engine& engine, const Vec3& position, bool gravity = true) {
  BoxCollider& box = AddBox(engine, "body", position, Vec3(1));
  auto* body = box.Object().AddComponent<Rigidbody>();
  body->SetUseGravity(gravity);
  return *body;
}

TEST(RaycastTest, NearestHitDistanceOnBoxesAtKnownHeights) {
  Engine engine;
  AddBox(engine, "ground", {0, -0.5f, 0}, {100, 1, 100}, "Ground");  // top at 0
  AddBox(engine, "step", {5, 1, 0}, {2, 2, 2}, "Ramp");              // top at 2
  AddBox(engine, "shelf", {10, 3.75f, 0}, {2, 0.5f, 2});             // top at 4, bottom at 3.5
  // This zone spans y 2 to 4 right under the first ray from y 10, so hitting it would give 6 where
  // 10 is expected.
  AddBox(engine, "zone", {0, 3, 0}, {2, 2, 2}).SetTrigger(true);     // triggers are not hit
  PhysicsWorld& world = PhysicsWorld::Of(engine);

  struct Case {
    Vec3 origin;
    float maxDistance;
    bool hits;
    float distance;
    std::string tag;
  };
  const Case cases[] = {
      {{0, 10, 0}, 100, true, 10, "Ground"},
      {{5, 10, 0}, 100, true, 8, "Ramp"},
      {{10, 10, 0}, 100, true, 6, "Untagged"},
      {{10, 3, 0}, 100, true, 3, "Ground"},  // below the shelf
      {{5, 1, 0}, 100, true, 1, "Ground"},   // starts inside the step: the step is not hit
      {{0, 10, 0}, 9.5f, false, 0, ""},      // ground out of reach
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "origin y " << c.origin.y << " x " << c.origin.x);
    RaycastHit hit;
    ASSERT_EQ(world.Raycast(c.origin, {0, -1, 0}, c.maxDistance, hit), c.hits);
    // After a miss only the return value is checked, as the contents of hit mean nothing then.
    if (!c.hits) continue;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_EQ(hit.collider->Tag(), c.tag);
    EXPECT_EQ(hit.object, &hit.collider->Object());
    EXPECT_NEAR(hit.point.y, c.origin.y - c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
  }
}

TEST(RaycastTest, ExactOnLargeAndRotatedBoxes) {
  Engine engine;
  AddBox(engine, "field", {0, -0.5f, 0}, {4000, 1, 4000});
  // Placed at z 300, away from the four z values probed on the field, so those rays meet only the
  // big box.
  BoxCollider& tilted = AddBox(engine, "tilted", {0, 5, 300}, {4, 4, 4});
  tilted.Object().SetEulerAngles({0, 0, 45});  // an edge points up: top at 5 + 2 * sqrt(2)
  PhysicsWorld& world = PhysicsWorld::Of(engine);
  RaycastHit hit;
  // The last value is one unit from the field's edge at 2000. The reach of 0.65 for a gap of 0.5
  // leaves little room, so precision lost on the 4000 wide box would show as a miss or a wrong
  // distance.
  for (float z : {0.0f, 150.0f, -1200.0f, 1999.0f}) {
    SCOPED_TRACE(z);
    ASSERT_TRUE(world.Raycast({0.3f, 0.5f, z}, {0, -1, 0}, 0.65f, hit));
    EXPECT_NEAR(hit.distance, 0.5f, 1e-4f);
  }
  ASSERT_TRUE(world.Raycast({0, 20, 300}, {0, -1, 0}, 100, hit));
  EXPECT_EQ(hit.object, &tilted.Object());
  // The half diagonal is 2 * sqrt(2) = 2.828, which puts the top edge at 7.828 and the hit 12.172
  // below the start.
  EXPECT_NEAR(hit.distance, 15 - 2 * std::sqrt(2.0f), 1e-3f);
  // The ray runs 1 above the centre. On the tilted square |x| + |y| = 2.828, so it enters at x =
  // -1.828 after 8.172 units, on a face whose normal points equally left and up.
  ASSERT_TRUE(world.Raycast({-10, 6, 300}, {1, 0, 0}, 100, hit));  // the upper left face
  EXPECT_NEAR(hit.distance, 10 - (2 * std::sqrt(2.0f) - 1), 1e-3f);
  EXPECT_NEAR(hit.normal.x, -std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(hit.normal.y, std::sqrt(0.5f), 1e-4f);
}

TEST(RaycastTest, SphereAndCapsuleSizesAlongTheirAxisAndScale) {
  struct Case {
    const char* name;
    float radius, height;  // height < 0: a sphere
    int axis;
    Vec3 scale;
    float top;  // highest point above the centre
  };
  // The stretched capsule doubles its height to 8, so its top is 4. In the last case the height of
  // 1 is less than the two caps need, and the shape acts as a sphere of radius 1 with its top at
  // 1, not 0.5.
  const Case cases[] = {
      {"sphere", 1, -1, 1, Vec3(1), 1},
      {"scaled sphere", 1, -1, 1, {1, 1, 3}, 3},  // the largest axis scales the radius
      {"capsule up", 0.5f, 4, 1, Vec3(1), 2},     // height includes both caps
      {"capsule lying", 0.5f, 4, 0, Vec3(1), 0.5f},
      {"capsule stretched", 0.5f, 4, 1, {1, 2, 1}, 4},
      {"capsule shorter than wide", 1, 1, 1, Vec3(1), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case keeps earlier shapes out of the ray's way, as they all stand at
    // the origin.
    Engine engine;
    SceneObject& o = engine.CreateObject(c.name);
    o.SetLocalScale(c.scale);
    if (c.height < 0) {
      o.AddComponent<SphereCollider>()->SetRadius(c.radius);
    } else {
      auto* capsule = o.AddComponent<CapsuleCollider>();
      capsule->SetRadius(c.radius);
      capsule->SetHeight(c.height);
      capsule->SetDirection(c.axis);
    }
    RaycastHit hit;
    ASSERT_TRUE(PhysicsWorld::Of(engine).Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_NEAR(hit.distance, 10 - c.top, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
    EXPECT_EQ(hit.object, &o);
  }
}

TEST(RaycastTest, MovingAStaticObjectByItsTransformMovesItsCollider) {
  Engine engine;
  BoxCollider& box = AddBox(engine, "box", {0, 0, 0}, Vec3(1));
  PhysicsWorld& world = PhysicsWorld::Of(engine);
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  box.Object().SetPosition({0, 4, 0});
  // No frame runs between the move and this ray, so the query itself has to see the new transform:
  // the top went from 0.5 to 4.5 and the distance from 9.5 to 5.5.
  ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
  EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
  box.Object().SetActive(false);
  EXPECT_FALSE(world.Raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
}

TEST(RigidbodyTest, DragScalesVelocityEachTickAndNeverReverses) {
  for (float drag : {0.0f, 1.0f, 10.0f, 49.0f, 100.0f}) {
    SCOPED_TRACE(drag);
    Engine engine;
    Rigidbody& body = AddBody(engine, {0, 0, 0}, false);
    body.SetDrag(drag);
    body.SetAngularDrag(drag);
    body.SetVelocity({10, 0, 0});
    body.SetAngularVelocity({0, 2, 0});
    engine.RunFrame(kTick);
    // Drag 1 keeps 0.98 of the velocity per tick and 49 keeps 0.02. Drag 100 would give 1 - 2 = -1
    // and turn the body round, so the factor stops at 0.
    const float factor = std::max(0.0f, 1 - drag * kTick);
    EXPECT_NEAR(body.Velocity().x, 10 * factor, 1e-4f);
    EXPECT_NEAR(body.AngularVelocity().y, 2 * factor, 1e-4f);
    engine.RunFrame(kTick);
    EXPECT_NEAR(body.Velocity().x, 10 * factor * factor, 1e-4f);
  }
}

TEST(RigidbodyTest, ForceModesChangeVelocityByTheirRule) {
  struct Case {
    ForceMode mode;
    float expected;  // after one tick, force 10 on mass 2
  };
  // Force and Acceleration act over the tick, giving 10 / 2 * 0.02 = 0.1 and 10 * 0.02 = 0.2.
  // Impulse and VelocityChange act at once, giving 5 and 10. Only Force and Impulse divide by the
  // mass.
  const Case cases[] = {{ForceMode::Force, 10.0f / 2 * kTick},
                        {ForceMode::Acceleration, 10 * kTick},
                        {ForceMode::Impulse, 10.0f / 2},
                        {ForceMode::VelocityChange, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Engine engine;
    Rigidbody& body = AddBody(engine, {0, 0, 0}, false);
    body.SetMass(2);
    body.AddForce({10, 0, 0}, c.mode);
    engine.RunFrame(kTick);
    EXPECT_NEAR(body.Velocity().x, c.expected, 1e-4f);
    // A force still in effect would double the first two results here. The equal value also means
    // that a new body has no linear drag.
    engine.RunFrame(kTick);  // forces last one tick, changes stay
    EXPECT_NEAR(body.Velocity().x, c.expected, 1e-4f);
  }
}

TEST(RigidbodyTest, AccelerationTorqueIgnoresMassAndInertia) {
  Engine engine;
  Rigidbody& body = AddBody(engine, {0, 0, 0}, false);
  body.SetMass(50);
  body.AddTorque({0, 3, 0}, ForceMode::Acceleration);
  engine.RunFrame(kTick);
  // The mass of 50 must not matter: 3 * 0.02 = 0.06 radians per second.
  EXPECT_NEAR(body.AngularVelocity().y, 3 * kTick, 1e-3f);
}

TEST(RigidbodyTest, BodyFallsAndItsObjectFollows) {
  Engine engine;
  AddBox(engine, "ground", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody& body = AddBody(engine, {0, 5, 0});
  // After 0.2 s of falling the speed is about 1.96 downwards, well past the limit of 1 tested
  // below.
  engine.RunFrames(10, kTick);
  EXPECT_LT(body.Object().Position().y, 5);
  EXPECT_LT(body.Velocity().y, -1);
  // The fall of 4.5 takes just under 1 s, so 4 s leave ample time to come to rest.
  engine.RunFrames(200, kTick);
  EXPECT_NEAR(body.Object().Position().y, 0.5f, 0.05f);  // resting on the ground
}

TEST(RigidbodyTest, KinematicHoldsStillAndReleasingLetsGravityAct) {
  Engine engine;
  Rigidbody& body = AddBody(engine, {0, 10, 0});
  engine.RunFrames(10, kTick);
  ASSERT_LT(body.Velocity().y, -1);
  // Turning kinematic drops the velocity at once, before another tick runs, and gravity must not
  // build any up while the body is held.
  body.SetKinematic(true);
  EXPECT_EQ(body.Velocity(), Vec3(0));
  const Vec3 held = body.Object().Position();
  engine.RunFrames(50, kTick);
  EXPECT_EQ(body.Object().Position(), held);
  EXPECT_EQ(body.Velocity(), Vec3(0));
  body.SetKinematic(false);
  engine.RunFrames(10, kTick);
  // Ten ticks from rest give about -1.96. If the speed from before the hold came back, it would be
  // nearly twice that, far outside the tolerance.
  EXPECT_NEAR(body.Velocity().y, PhysicsWorld::kGravity * 10 * kTick, 0.05f);
  EXPECT_LT(body.Object().Position().y, held.y);
}

TEST(RigidbodyTest, KinematicBodyFollowsItsTransform) {
  Engine engine;
  Rigidbody& body = AddBody(engine, {0, 0, 0});
  body.SetKinematic(true);
  engine.RunFrame(kTick);
  body.Object().SetPosition({0, 3, 0});
  // The tick must carry the transform into the physics body and not write the old pose back over
  // it. The ray then finds the top at 3.5, and the object is still at y 3.
  engine.RunFrame(kTick);
  RaycastHit hit;
  ASSERT_TRUE(PhysicsWorld::Of(engine).Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
  EXPECT_EQ(body.Object().Position(), Vec3(0, 3, 0));
}

TEST(RigidbodyTest, CentreOfMassOffsetKeepsTheObjectInPlace) {
  Engine engine;
  Rigidbody& body = AddBody(engine, {1, 2, 3}, false);
  body.SetCenterOfMass({0, -0.4f, 0.2f});
  // The offset is added to the object's position: 2 - 0.4 = 1.6 and 3 + 0.2 = 3.2. The object
  // itself must not shift by it when poses are copied back after a tick.
  EXPECT_NEAR(glm::length(body.WorldCenterOfMass() - Vec3(1, 1.6f, 3.2f)), 0, 1e-5f);
  engine.RunFrames(5, kTick);
  EXPECT_NEAR(glm::length(body.Object().Position() - Vec3(1, 2, 3)), 0, 1e-4f);
  body.SetVelocity({0, 0, 1});
  engine.RunFrames(50, kTick);
  // 50 ticks at speed 1 cover one unit, from z 3 to 4.
  EXPECT_NEAR(body.Object().Position().z, 4, 1e-3f);
}

TEST(RigidbodyTest, ExplosionPushesAwayAndFallsOffWithDistance) {
  Engine engine;
  // Gravity is off so that the outside body's velocity can be compared with exact zero. No frame
  // runs in this test; the impulses change velocities immediately.
  PhysicsWorld::Of(engine).SetGravity(Vec3(0));
  Rigidbody& near = AddBody(engine, {1, 0, 0});
  Rigidbody& far = AddBody(engine, {0, 0, -3});
  Rigidbody& outside = AddBody(engine, {6, 0, 0});
  for (Rigidbody* b : {&near, &far, &outside})
    b->AddExplosionForce(10, Vec3(0), 5, 0, ForceMode::Impulse);
  // The push falls off linearly with the distance of the body's centre: at 1 of 5 it is 10 * 0.8 =
  // 8, at 3 of 5 it is 4. Measured from the near face at 0.5 it would be 9. The body at 6 lies
  // beyond the radius and gets nothing.
  EXPECT_NEAR(near.Velocity().x, 10 * (1 - 1.0f / 5), 1e-4f);
  EXPECT_NEAR(far.Velocity().z, -10 * (1 - 3.0f / 5), 1e-4f);
  EXPECT_EQ(outside.Velocity(), Vec3(0));

  // An upwards modifier lifts the push.
  Rigidbody& lifted = AddBody(engine, {0, 0, 2});
  lifted.AddExplosionForce(10, Vec3(0), 5, 2, ForceMode::Impulse);
  EXPECT_GT(lifted.Velocity().y, 0);
  EXPECT_GT(lifted.Velocity().z, 0);
}

// Writes one line per callback in the form "zone enter ball:Eggs": the receiving object, the
// event, then the other collider's object and tag. The log pointer has to be set before the first
// frame, since Write uses it without a check.
struct TriggerLog : Component {
  std::vector<std::string>* log = nullptr;
  void OnTriggerEnter(Collider& other) override { Write("enter", other); }
  void OnTriggerStay(Collider& other) override { Write("stay", other); }
  void OnTriggerExit(Collider& other) override { Write("exit", other); }
  void Write(const char* what, Collider& other) {
    log->push_back(Object().Name() + " " + what + " " + other.Object().Name() + ":" + other.Tag());
  }
};

TEST(TriggerTest, EnterStayAndExitInOrderOnBothObjects) {
  Engine engine;
  std::vector<std::string> log;
  BoxCollider& zone = AddBox(engine, "zone", {0, 0, 0}, {2, 2, 2});
  zone.SetTrigger(true);
  zone.Object().AddComponent<TriggerLog>()->log = &log;
  Rigidbody& ball = AddBody(engine, {-3, 0, 0}, false);
  // The tail created below keeps the name "body", so the rename lets the log tell the ball's own
  // collider from its child's.
  ball.Object().SetName("ball");
  ball.Object().SetTag("Eggs");
  ball.Object().AddComponent<TriggerLog>()->log = &log;
  ball.SetVelocity({10, 0, 0});  // 0.2 per tick: inside from x = -1.5 to 1.5
  // A second collider on a child, trailing 4 behind: the ball's object hears of it too.
  SceneObject& tail = engine.CreateObject("body", &ball.Object());
  tail.SetTag("Eggs");
  tail.SetLocalPosition({-4, 0, 0});
  // The child has no Rigidbody of its own, so its collider moves with the ball's body. It starts
  // at x = -7 and leaves the zone once past 1.25.
  tail.AddComponent<SphereCollider>()->SetRadius(0.25f);

  // 60 ticks move the ball by 12. The tail needs about 42 ticks to leave the zone, so both visits
  // end before the log is read.
  engine.RunFrames(60, kTick);
  std::vector<std::string> zoneSide;
  // Keeps only what the zone heard about the ball itself; the lines about the tail say "body:" and
  // would break the enter, stay, exit sequence.
  for (const auto& line : log)
    if (line.rfind("zone", 0) == 0 && line.find("ball:") != std::string::npos)
      zoneSide.push_back(line);
  ASSERT_GE(zoneSide.size(), 3u);
  EXPECT_EQ(zoneSide.front(), "zone enter ball:Eggs");
  EXPECT_EQ(zoneSide.back(), "zone exit ball:Eggs");
  for (std::size_t i = 1; i + 1 < zoneSide.size(); ++i)
    EXPECT_EQ(zoneSide[i], "zone stay ball:Eggs");
  // The overlap is 3 long, or about 15 ticks; the lower bound allows for where exactly the contact
  // begins and ends.
  EXPECT_GE(zoneSide.size(), 12u);  // about 3 units at 0.2 per tick
  // The ball's object hears of its own collider and of its child's, once each.
  EXPECT_EQ(std::count(log.begin(), log.end(), "ball enter zone:Untagged"), 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "ball exit zone:Untagged"), 2);
  // The zone hears of the child collider under the child's own name and tag, not under those of
  // the body it belongs to.
  EXPECT_EQ(std::count(log.begin(), log.end(), "zone enter body:Eggs"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "zone exit body:Eggs"), 1);
  // The ball passed through: a trigger does not collide.
  EXPECT_GT(ball.Object().Position().x, 3);
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

TEST(CompoundBodyTest, ChildCollidersMoveWithTheBodyAndAnswerRaysAsThemselves) {
  Engine engine;
  AddBox(engine, "ground", {0, -0.5f, 0}, {50, 1, 50}, "Ground");
  SceneObject& car = engine.CreateObject("car");
  car.SetPosition({0, 3, 0});
  car.AddComponent<BoxCollider>()->SetSize({2, 1, 4});
  auto* body = car.AddComponent<Rigidbody>();
  body->SetCenterOfMass({0, -0.3f, 0});
  SceneObject& roof = engine.CreateObject("roof", &car);
  roof.SetTag("Roof");
  roof.SetLocalPosition({0, 1, 0});
  roof.AddComponent<BoxCollider>()->SetSize({1, 1, 1});
  PhysicsWorld& world = PhysicsWorld::Of(engine);

  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
  EXPECT_EQ(hit.collider->Tag(), "Roof");
  EXPECT_EQ(hit.collider->AttachedRigidbody(), body);
  // The roof's centre is at 3 + 1 = 4 and its top at 4.5.
  EXPECT_NEAR(hit.distance, 10 - 4.5f, 1e-3f);
  // From the centre of mass, inside the chassis: the chassis is not hit, the ground is.
  ASSERT_TRUE(world.Raycast(body->WorldCenterOfMass(), {0, -1, 0}, 20, hit));
  EXPECT_EQ(hit.collider->Tag(), "Ground");
  // The centre of mass is at 3 - 0.3 = 2.7, and the chassis spans 2.5 to 3.5 around it. Hitting
  // the chassis would give a much shorter distance.
  EXPECT_NEAR(hit.distance, 2.7f, 1e-3f);

  engine.RunFrames(150, kTick);  // falls and rests on its chassis
  EXPECT_NEAR(car.Position().y, 0.5f, 0.05f);
  EXPECT_NEAR(roof.Position().y, 1.5f, 0.05f);
  ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
  EXPECT_EQ(hit.collider->Tag(), "Roof");
  // At rest the chassis centre is at 0.5, the roof's at 1.5 and its top at 2, so the ray also
  // proves that the child collider fell with the body.
  EXPECT_NEAR(hit.distance, 10 - 2, 0.05f);
}

TEST(CompoundBodyTest, DisabledBodyLeavesItsCollidersStaticAndReturns) {
  Engine engine;
  Rigidbody& body = AddBody(engine, {0, 5, 0});
  engine.RunFrames(5, kTick);
  const float y = body.Object().Position().y;
  ASSERT_LT(y, 5);
  // Disabling the body must not take its collider out of the world. It stays where the body was,
  // with its top at y + 0.5, until enabling lets it fall again.
  body.SetEnabled(false);
  engine.RunFrames(10, kTick);
  EXPECT_EQ(body.Object().Position().y, y);  // not simulated
  RaycastHit hit;
  ASSERT_TRUE(PhysicsWorld::Of(engine).Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
  EXPECT_NEAR(hit.distance, 10 - (y + 0.5f), 1e-3f);  // its collider still stands there
  body.SetEnabled(true);
  engine.RunFrames(10, kTick);
  EXPECT_LT(body.Object().Position().y, y);
}

TEST(TriggerTest, DestroyedVisitorEndsItsStayWithoutAnExit) {
  Engine engine;
  std::vector<std::string> log;
  BoxCollider& zone = AddBox(engine, "zone", {0, 0, 0}, {4, 4, 4});
  zone.SetTrigger(true);
  // Only the zone keeps a log, so the exact line counts below are not mixed with the ball's side.
  zone.Object().AddComponent<TriggerLog>()->log = &log;
  Rigidbody& ball = AddBody(engine, {0, 0, 0}, false);
  ball.Object().SetName("ball");
  engine.RunFrames(3, kTick);
  // The ball starts inside the zone and has no gravity, so three ticks give one enter and two
  // stays.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "zone enter ball:Untagged");
  EXPECT_EQ(log[2], "zone stay ball:Untagged");
  // The object remains until the end of the next frame, whose tick still reports one stay. After
  // that the pair vanishes silently, so code that counts visitors cannot rely on an exit for
  // destroyed objects.
  engine.Destroy(ball.Object());
  engine.RunFrames(3, kTick);
  EXPECT_EQ(log.size(), 4u);  // the stay of the frame it was destroyed in, nothing after
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

TEST(MeshColliderTest, TrianglesStayStaticAndAConvexHullFallsWithItsBody) {
  Engine engine;
  // A ramp of two triangles, rising 10 over 20 along +Z.
  SceneObject& ramp = engine.CreateObject("ramp");
  ramp.AddComponent<MeshCollider>()->SetTriangles(
      {{-5, 0, 0}, {5, 0, 0}, {5, 10, 20}, {-5, 10, 20}}, {0, 1, 2, 0, 2, 3});
  RaycastHit hit;
  ASSERT_TRUE(PhysicsWorld::Of(engine).Raycast({0, 20, 10}, {0, -1, 0}, 50, hit));
  // Halfway along the ramp, at z 10, the surface is at height 5, so the ray from 20 travels 15.
  EXPECT_NEAR(hit.distance, 15, 1e-3f);
  // A slope of 1 in 2 has the upward normal (0, 2, -1) / sqrt(5), so z is about -0.447.
  EXPECT_NEAR(hit.normal.z, -1 / std::sqrt(5.0f), 1e-3f);

  // A piece: a tetrahedron hull under a rigid body lands instead of passing through.
  AddBox(engine, "ground", {0, -0.5f, 40}, {20, 1, 20});
  SceneObject& piece = engine.CreateObject("piece");
  piece.SetPosition({0, 5, 40});
  auto* mesh = piece.AddComponent<MeshCollider>();
  mesh->SetTriangles({{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0, 0, 0.5f}, {0, 1, 0}},
                     {0, 1, 2, 0, 1, 3, 1, 2, 3, 2, 0, 3});
  // The hull is made convex before the Rigidbody is added, as it has to move and collide; the ramp
  // above keeps its plain triangles and has no body.
  mesh->SetConvex(true);
  piece.AddComponent<Rigidbody>();
  engine.RunFrames(150, kTick);
  EXPECT_EQ(mesh->AttachedRigidbody(), piece.GetComponent<Rigidbody>());
  // Resting on one of its faces, on the ground's top.
  EXPECT_GT(piece.Position().y, -0.05f);
  // The object's origin lies in the base of the tetrahedron, so it ends near 0 when standing on
  // the base and higher when tipped onto a side. The range accepts each of these but neither
  // sinking through nor hanging in the air.
  EXPECT_LT(piece.Position().y, 0.5f);
  EXPECT_LT(glm::length(piece.GetComponent<Rigidbody>()->Velocity()), 0.05f);
}

}  // namespace
}  // namespace sky
