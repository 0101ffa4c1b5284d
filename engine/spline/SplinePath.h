#pragma once
// A spline placed in the scene: control points in the object's local space, queried in world
// space (a moved path object moves its path).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/spline/Spline.h"

namespace sky {

class SplinePath : public Component {
 public:
  std::vector<Vec3> points;
  bool closed = false;

  // The path in world space, rebuilt when the points or the object's placement changed.
  const Spline& World() const;
  double Length() const { return World().Length(); }
  Vec3 Evaluate(double percent) const { return World().Evaluate(percent); }
  SplineSample Sample(double percent) const { return World().Sample(percent); }
  SplineSample Project(const Vec3& point, double from = 0, double to = 1) const {
    return World().Project(point, from, to);
  }

 private:
  mutable Spline world_;
  mutable std::vector<Vec3> builtFrom_;
  mutable bool builtClosed_ = false;
  mutable std::uint64_t builtVersion_ = 0;
};

}  // namespace sky
