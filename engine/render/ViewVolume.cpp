#include "engine/render/ViewVolume.h"

#include <cmath>
#include <glm/gtc/matrix_access.hpp>

namespace sky {

BoundingBox BoundingBox::Around(std::span<const Vec3> points) {
  if (points.empty()) return {};
  BoundingBox box{points.front(), points.front()};
  for (const Vec3& p : points) {
    box.min = glm::min(box.min, p);
    box.max = glm::max(box.max, p);
  }
  return box;
}

BoundingBox BoundingBox::Transformed(const Mat4& model) const {
  // The centre moves with the model; each half extent is spread over the axes by the absolute
  // value of the rotation and scale.
  const Vec3 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
  const Vec3 placed = Vec3(model * Vec4(centre, 1));
  Vec3 reach{0};
  for (int column = 0; column < 3; ++column) reach += glm::abs(Vec3(model[column])) * half[column];
  return {placed - reach, placed + reach};
}

ViewVolume::ViewVolume(const Mat4& m) {
  const Vec4 x = glm::row(m, 0), y = glm::row(m, 1), z = glm::row(m, 2), w = glm::row(m, 3);
  planes_ = {w + x, w - x, w + y, w - y, w + z, w - z};
}

bool ViewVolume::Touches(const BoundingBox& box) const {
  for (const Vec4& plane : planes_) {
    // The corner furthest into the volume; behind the plane by more than rounding, the whole
    // box is.
    const Vec3 normal(plane);
    const Vec3 corner = glm::mix(box.min, box.max, glm::greaterThan(normal, Vec3(0)));
    const Vec3 terms = normal * corner;
    const float distance = terms.x + terms.y + terms.z + plane.w;
    const float size =
        std::abs(terms.x) + std::abs(terms.y) + std::abs(terms.z) + std::abs(plane.w);
    if (distance < -1e-4f * size) return false;
  }
  return true;
}

}  // namespace sky
