#pragma once
// A smooth path through control points (centripetal Catmull-Rom, so no loops or cusps at
// uneven spacing), parametrised by arc length: percent 0.5 is halfway along the path.
#include <vector>

#include "engine/core/Math.h"

namespace sky {

struct SplineSample {
  Vec3 position{0, 0, 0};
  Vec3 direction{0, 0, 1};  // unit tangent
  double percent = 0;
};

class Spline {
 public:
  Spline() = default;
  explicit Spline(std::vector<Vec3> points, bool closed = false);

  void SetPoints(std::vector<Vec3> points, bool closed = false);
  const std::vector<Vec3>& Points() const { return points_; }
  bool IsClosed() const { return closed_; }
  double Length() const { return lengths_.empty() ? 0 : lengths_.back(); }

  Vec3 Evaluate(double percent) const;
  Vec3 Direction(double percent) const;
  SplineSample Sample(double percent) const;
  // The point of the path nearest to `point` with its percent in [from, to].
  SplineSample Project(const Vec3& point, double from = 0, double to = 1) const;

 private:
  glm::dvec3 At(double param) const;  // param: segment index + fraction
  double ParamAt(double percent) const;
  glm::dvec3 Control(int index) const;
  int Segments() const;

  std::vector<Vec3> points_;
  bool closed_ = false;
  // Arc-length table: curve parameter and cumulative length at each sample.
  std::vector<double> params_;
  std::vector<double> lengths_;
  std::vector<glm::dvec3> positions_;  // the point at each of params_, for the coarse search
  // Each segment's four control points and knots, made once: a projection evaluates the curve
  // dozens of times.
  struct Segment {
    glm::dvec3 p0, p1, p2, p3;
    double t1, t2, t3;
  };
  std::vector<Segment> segments_;
};

}  // namespace sky
