#pragma once
// What a pass can see, for leaving out draws that cannot reach its picture: an axis-aligned box
// around a mesh, and the clip volume of a view-projection matrix (a camera's frustum or the
// shadow map's box). The tests are conservative: a box that may touch the volume is kept.
#include <array>
#include <span>

#include "engine/core/Math.h"

namespace sky {

struct BoundingBox {
  Vec3 min{0}, max{0};

  static BoundingBox Around(std::span<const Vec3> points);  // empty: a point at the origin
  // The box around this one placed by `model` (not as tight as boxing the placed points).
  BoundingBox Transformed(const Mat4& model) const;
};

class ViewVolume {
 public:
  // The points whose clip coordinates lie within [-w, w] on every axis.
  explicit ViewVolume(const Mat4& viewProjection);
  // False only when the whole box is behind one of the six planes; boxes with values that are
  // not numbers are kept.
  bool Touches(const BoundingBox& box) const;

 private:
  std::array<Vec4, 6> planes_;  // inside: dot(plane, (p, 1)) >= 0
};

}  // namespace sky
