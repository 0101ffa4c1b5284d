/*
 * Fixes the rotation conventions and the way a child's placement is derived from its parent.
 * Expected vectors are worked out by hand from scale, then rotation, then translation.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

using sky::Vec3;

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, EulerConventionYawTurnsForwardToRightAndReadsBackInRange) {
  using sky::Math::FromEuler;
  using sky::Math::ToEuler;
  ExpectNear(FromEuler({0, 90, 0}) * Vec3(0, 0, 1), {1, 0, 0});
  ExpectNear(FromEuler({90, 0, 0}) * Vec3(0, 0, 1), {0, -1, 0});  // pitch down
  ExpectNear(FromEuler({0, 0, 90}) * Vec3(1, 0, 0), {0, 1, 0});
  const struct {
    Vec3 in, out;
  } cases[] = {{{10, 20, 30}, {10, 20, 30}},
               {{-10, -20, -30}, {350, 340, 330}},
               {{0, 370, 0}, {0, 10, 0}},
               {{45, -50, 20}, {45, 310, 20}}};
  // Angles read back between 0 and 360 whatever range went in: -10 gives 350 and 370 gives 10.
  for (const auto& c : cases) ExpectNear(ToEuler(FromEuler(c.in)), c.out, 1e-2f);
}

TEST(Transform, WorldFollowsParentAndReparentingKeepsOrNotWorldPlacement) {
  sky::Engine engine;
  auto& parent = engine.CreateObject("parent");
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  auto& child = engine.CreateObject("child", &parent);
  child.SetLocalPosition({0, 0, 1});
  // Local (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0), then moved by the
  // parent's 10.
  ExpectNear(child.Position(), {12, 0, 0});
  ExpectNear(child.Forward(), {1, 0, 0});
  ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1});

  child.SetParent(nullptr, true);
  ExpectNear(child.Position(), {12, 0, 0});
  ExpectNear(child.LocalScale(), {2, 2, 2});
  child.SetParent(&parent, false);
  ExpectNear(child.LocalPosition(), {12, 0, 0});
  // The old world values became local ones: (12, 0, 0) scales to 24 along X, which the yaw turns
  // to -Z.
  ExpectNear(child.Position(), {10, 0, -24});

  const auto version = child.TransformVersion();
  parent.SetPosition({0, 0, 0});
  // Moving only the parent must raise the child's version, or code comparing versions would keep a
  // stale world placement.
  EXPECT_GT(child.TransformVersion(), version);
}

}  // namespace
