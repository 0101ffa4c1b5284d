// Boxes against a camera's frustum and a light's box: kept whenever they may touch the volume.
#include "engine/render/ViewVolume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

namespace sky {
namespace {

TEST(ViewVolumeTest, BoundsTakeInEveryPointAndTheirPlacement) {
  const Vec3 points[] = {{1, -2, 3}, {-1, 4, 0}, {0, 0, -5}};
  const BoundingBox box = BoundingBox::Around(points);
  EXPECT_EQ(box.min, Vec3(-1, -2, -5));
  EXPECT_EQ(box.max, Vec3(1, 4, 3));
  // A unit cube turned 45 degrees about Y, doubled and moved: its corners reach sqrt(2) out.
  const Mat4 model = glm::scale(
      glm::rotate(glm::translate(Mat4(1), Vec3(10, 0, 0)), glm::radians(45.0f), Vec3(0, 1, 0)),
      Vec3(2));
  const BoundingBox placed = BoundingBox{Vec3(-0.5f), Vec3(0.5f)}.Transformed(model);
  EXPECT_NEAR(placed.min.x, 10 - std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(placed.max.z, std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(placed.max.y, 1, 1e-5f);
}

TEST(ViewVolumeTest, OnlyBoxesWhollyBeyondAPlaneAreOutside) {
  // Looking along +Z from the origin, 90 degrees up and across, near 1, far 100: at depth z the
  // view reaches z to each side.
  const ViewVolume camera(glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 1.0f, 100.0f));
  // A light's box: x and y in [-10, 10], z in [0, 50].
  const ViewVolume light(glm::orthoLH_NO(-10.0f, 10.0f, -10.0f, 10.0f, 0.0f, 50.0f));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    BoundingBox box;
    bool seen, lit;
  };
  const Case cases[] = {
      {"inside both", {{-1, -1, 10}, {1, 1, 12}}, true, true},
      {"across the right edge", {{9, 0, 10}, {11, 1, 11}}, true, true},
      {"touching the right edge", {{10, 0, 10}, {12, 1, 10}}, true, true},
      {"just beyond the right edge", {{10.1f, 0, 10}, {12, 1, 10}}, false, false},
      {"behind the eye", {{-1, -1, -5}, {1, 1, -0.5f}}, false, false},
      {"beyond the far plane", {{-1, -1, 101}, {1, 1, 102}}, false, false},
      {"around the eye", {{-1, -1, -1}, {1, 1, 1}}, true, true},
      {"wide of the light, in view", {{15, 0, 40}, {16, 1, 41}}, true, false},
      {"not a number", {{nan, 0, 0}, {nan, 1, 1}}, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(camera.Touches(c.box), c.seen) << c.name;
    EXPECT_EQ(light.Touches(c.box), c.lit) << c.name;
  }
}

}  // namespace
}  // namespace sky
