/*
 * Checks that a spline measures position as a share of its length and that projecting a point
 * finds the nearest place on it. Straight paths give exact answers, while rings built by a helper
 * allow a small error for the curve between control points. The last test wraps a spline in a
 * scene component and moves its object.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplinePath.h"

namespace sky {
namespace {

// Starts at +z and turns towards +x, so a point at some angle sits at percent angle / 360. The
// first point is not repeated at the end; callers pass true to close the ring.
std::vector<Vec3> Circle(float radius, int count) {
  std::vector<Vec3> points;
  for (int i = 0; i < count; ++i) {
    const float a = 2 * Math::kPi * i / count;
    points.push_back({radius * std::sin(a), 0, radius * std::cos(a)});
  }
  return points;
}

TEST(SplineTest, StraightPathIsEvenlyParametrisedAndProjects) {
  // Uneven spacing: percent still follows distance along the path.
  const Spline line({{0, 0, 0}, {0, 0, 4}, {0, 0, 20}});
  EXPECT_NEAR(line.Length(), 20, 1e-6);
  EXPECT_NEAR(line.Evaluate(0.25).z, 5, 1e-3f);
  EXPECT_NEAR(line.Evaluate(0.8).z, 16, 1e-3f);

  struct Case {
    Vec3 point;
    double percent;
  };
  const Case cases[] = {
      {{3, 1, 7}, 0.35}, {{-2, 0, 0}, 0}, {{0, 0, -5}, 0}, {{1, 0, 30}, 1}, {{0, 5, 13.3f}, 0.665}};
  // Points before the start or past the end land on 0 or 1, and the direction there still follows
  // the path.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    const SplineSample s = line.Project(c.point);
    EXPECT_NEAR(s.percent, c.percent, 2e-5);
    EXPECT_NEAR(s.position.x, 0, 1e-4f);
    EXPECT_NEAR(s.position.z, 20 * c.percent, 1e-4f);
    EXPECT_NEAR(s.direction.z, 1, 1e-4f);
  }
}

TEST(SplineTest, CurvedPathProjectsToTheNearestPoint) {
  const Spline ring(Circle(10, 16), true);
  EXPECT_NEAR(ring.Length(), 2 * Math::kPi * 10, 0.2);
  for (float degrees : {0.0f, 40.0f, 95.0f, 200.0f, 333.0f}) {
    SCOPED_TRACE(degrees);
    const float a = degrees * Math::kDegToRad;
    const Vec3 outside{15 * std::sin(a), 2, 15 * std::cos(a)};
    const SplineSample s = ring.Project(outside);
    EXPECT_NEAR(glm::length(s.position), 10, 0.05f);
    // Scaling the flattened point by 10/15 puts it on the ring, which gives the expected answer
    // without the spline.
    EXPECT_NEAR(glm::length(s.position - Vec3(outside.x, 0, outside.z) * (10.0f / 15)), 0, 0.1f);
    EXPECT_NEAR(s.percent, degrees / 360.0, 0.005);
    // Nothing on the path is nearer than the answer.
    for (double p = 0; p <= 1; p += 0.001)
      EXPECT_GE(glm::length(ring.Evaluate(p) - outside), glm::length(s.position - outside) - 1e-4f);
  }
}

TEST(SplineTest, ProjectionStaysInsideTheGivenRange) {
  const Spline ring(Circle(10, 12), true);
  const Vec3 nearHalf{0, 0, -12};  // nearest at percent 0.5
  EXPECT_NEAR(ring.Project(nearHalf).percent, 0.5, 1e-3);
  const SplineSample early = ring.Project(nearHalf, 0, 0.25);
  // The true nearest point, 0.5, lies outside 0..0.25, so the nearer end of the range is the
  // answer.
  EXPECT_NEAR(early.percent, 0.25, 1e-9);
  const SplineSample reversed = ring.Project(nearHalf, 0.9, 0.6);  // ends in either order
  EXPECT_NEAR(reversed.percent, 0.6, 1e-9);
}

TEST(SplineTest, DegeneratePathsAnswerWithoutFailing) {
  const Spline empty;
  EXPECT_EQ(empty.Project({1, 2, 3}).percent, 0);
  EXPECT_EQ(empty.Evaluate(0.5), Vec3(0));
  const Spline single({{1, 2, 3}});
  EXPECT_EQ(single.Project({5, 5, 5}).position, Vec3(1, 2, 3));
  const Spline repeated({{0, 0, 0}, {0, 0, 0}, {0, 0, 10}});
  // The doubled point adds a segment of no length, which must not upset the percent: 5 of 10 is
  // still half.
  EXPECT_NEAR(repeated.Project({0, 0, 5}).percent, 0.5, 1e-4);
}

TEST(SplinePathTest, FollowsItsObjectsPlacement) {
  Engine engine;
  SceneObject& o = engine.CreateObject("path");
  auto* path = o.AddComponent<SplinePath>();
  path->points = {{0, 0, 0}, {0, 0, 10}};
  EXPECT_NEAR(path->Project({0, 0, 5}).percent, 0.5, 1e-6);
  o.SetPosition({100, 0, 0});
  EXPECT_NEAR(path->Evaluate(1).x, 100, 1e-4f);
  // The path has already answered queries, so a point added afterwards must still count in the
  // length.
  path->points.push_back({0, 0, 20});
  EXPECT_NEAR(path->Length(), 20, 1e-4);
}

}  // namespace
}  // namespace sky
