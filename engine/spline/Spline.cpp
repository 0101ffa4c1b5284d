/*
 * Turns control points into a curve that can be queried by fraction of its length and searched for
 * the point nearest a target. SetPoints does the costly work once: it stores each segment's
 * controls and knots, then walks the curve to fill parallel tables of parameter, cumulative length
 * and position. Queries map a percent to a curve parameter with ParamAt and evaluate it with At.
 * At needs at least one built segment, so the public queries check the point count first.
 */
#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>

namespace sky {
namespace {

// An open path of three points has two segments and so 2 * 64 + 1 = 129 table entries, the start
// included.
constexpr int kSamplesPerSegment = 64;

// The knot step is the square root of the distance: points 4 apart are 2 apart in knots.
double Knot(double previous, const glm::dvec3& a, const glm::dvec3& b) {
  // Centripetal spacing; a floor keeps repeated points from dividing by zero.
  return previous + std::max(std::sqrt(glm::length(b - a)), 1e-6);
}

}  // namespace

Spline::Spline(std::vector<Vec3> points, bool closed) {
  SetPoints(std::move(points), closed);
}

void Spline::SetPoints(std::vector<Vec3> points, bool closed) {
  points_ = std::move(points);
  // Closing needs three points; two points stay an open path even when a loop is asked for.
  closed_ = closed && points_.size() > 2;
  params_.clear();
  lengths_.clear();
  positions_.clear();
  segments_.clear();
  const int segments = Segments();
  if (segments == 0) return;
  segments_.reserve(segments);
  for (int i = 0; i < segments; ++i) {
    // Segment i runs from p1 to p2, while p0 and p3 only shape how it enters and leaves. The first
    // knot is 0 and isn't stored; At assumes it.
    const glm::dvec3 p0 = Control(i - 1), p1 = Control(i), p2 = Control(i + 1), p3 = Control(i + 2);
    const double t1 = Knot(0, p0, p1), t2 = Knot(t1, p1, p2), t3 = Knot(t2, p2, p3);
    segments_.push_back({p0, p1, p2, p3, t1, t2, t3});
  }
  params_.reserve(segments * kSamplesPerSegment + 1);
  double length = 0;
  // At reads segments_, so the table can only be filled once that list is complete.
  glm::dvec3 previous = At(0);
  params_.push_back(0);
  lengths_.push_back(0);
  positions_.push_back(previous);
  for (int i = 1; i <= segments * kSamplesPerSegment; ++i) {
    const double param = static_cast<double>(i) / kSamplesPerSegment;
    const glm::dvec3 p = At(param);
    // Length is summed over straight chords between samples, an approximation that the fine
    // sampling keeps close.
    length += glm::length(p - previous);
    previous = p;
    params_.push_back(param);
    lengths_.push_back(length);
    positions_.push_back(p);
  }
}

int Spline::Segments() const {
  const int n = static_cast<int>(points_.size());
  if (n < 2) return 0;
  return closed_ ? n : n - 1;
}

glm::dvec3 Spline::Control(int index) const {
  const int n = static_cast<int>(points_.size());
  // The second modulo handles negative indices: with four points, -1 wraps to 3 and 4 wraps to 0.
  if (closed_) return glm::dvec3(points_[((index % n) + n) % n]);
  // Beyond an open end, the neighbour is mirrored through the end point: for points at 0 and 3 on
  // an axis, index -1 lies at -3. This needs two points, which Segments ensures.
  if (index < 0) return 2.0 * glm::dvec3(points_[0]) - glm::dvec3(points_[1]);
  if (index >= n) return 2.0 * glm::dvec3(points_[n - 1]) - glm::dvec3(points_[n - 2]);
  return glm::dvec3(points_[index]);
}

glm::dvec3 Spline::At(double param) const {
  const int segments = static_cast<int>(segments_.size());
  // The path's end belongs to the last segment: with three segments, param 3 gives i = 2 and u =
  // 1.
  int i = std::clamp(static_cast<int>(std::floor(param)), 0, segments - 1);
  const double u = std::clamp(param - i, 0.0, 1.0);
  const Segment& s = segments_[i];
  const glm::dvec3 &p0 = s.p0, &p1 = s.p1, &p2 = s.p2, &p3 = s.p3;
  const double t0 = 0, t1 = s.t1, t2 = s.t2, t3 = s.t3;
  const double t = t1 + (t2 - t1) * u;
  // Repeated linear blends narrow four points to three, two and then one. At t1 the result is
  // exactly p1 and at t2 exactly p2, so the curve passes through its control points.
  const glm::dvec3 a1 = (t1 - t) / (t1 - t0) * p0 + (t - t0) / (t1 - t0) * p1;
  const glm::dvec3 a2 = (t2 - t) / (t2 - t1) * p1 + (t - t1) / (t2 - t1) * p2;
  const glm::dvec3 a3 = (t3 - t) / (t3 - t2) * p2 + (t - t2) / (t3 - t2) * p3;
  const glm::dvec3 b1 = (t2 - t) / (t2 - t0) * a1 + (t - t0) / (t2 - t0) * a2;
  const glm::dvec3 b2 = (t3 - t) / (t3 - t1) * a2 + (t - t1) / (t3 - t1) * a3;
  return (t2 - t) / (t2 - t1) * b1 + (t - t1) / (t2 - t1) * b2;
}

double Spline::ParamAt(double percent) const {
  if (lengths_.empty()) return 0;
  const double target = std::clamp(percent, 0.0, 1.0) * lengths_.back();
  // Finds the first sample at or past the target length, then interpolates from the one before. A
  // target of 3 between lengths 2 and 4 lands halfway between their parameters.
  auto it = std::lower_bound(lengths_.begin(), lengths_.end(), target);
  if (it == lengths_.begin()) return 0;
  if (it == lengths_.end()) return params_.back();
  const std::size_t k = it - lengths_.begin();
  const double span = lengths_[k] - lengths_[k - 1];
  // Repeated control points can give samples of equal length, hence the guard against a zero span.
  const double f = span > 0 ? (target - lengths_[k - 1]) / span : 0;
  return params_[k - 1] + (params_[k] - params_[k - 1]) * f;
}

Vec3 Spline::Evaluate(double percent) const {
  if (points_.empty()) return Vec3(0);
  if (points_.size() == 1) return points_[0];
  return Vec3(At(ParamAt(percent)));
}

Vec3 Spline::Direction(double percent) const {
  if (points_.size() < 2) return Math::kForward;
  const double step = 1e-4;
  // The tangent comes from two points just either side; at the path's ends the clamp makes the
  // difference one-sided.
  const double a = std::clamp(percent - step, 0.0, 1.0), b = std::clamp(percent + step, 0.0, 1.0);
  const glm::dvec3 d = At(ParamAt(b)) - At(ParamAt(a));
  const double length = glm::length(d);
  return length > 0 ? Vec3(d / length) : Math::kForward;
}

SplineSample Spline::Sample(double percent) const {
  percent = std::clamp(percent, 0.0, 1.0);
  return {Evaluate(percent), Direction(percent), percent};
}

SplineSample Spline::Project(const Vec3& point, double from, double to) const {
  from = std::clamp(from, 0.0, 1.0);
  to = std::clamp(to, 0.0, 1.0);
  if (from > to) std::swap(from, to);
  // A path without length has no percent to search, and the divisions by length below would fail.
  if (points_.size() < 2 || Length() <= 0) return Sample(from);
  const glm::dvec3 target(point);
  const double length = Length();
  auto distance2 = [&](double percent) {
    const glm::dvec3 d = At(ParamAt(percent)) - target;
    return glm::dot(d, d);
  };
  // Coarse pass over the table's samples in range, then a golden-section search around the best.
  double best = from, bestDistance = distance2(from);
  const double toDistance = distance2(to);
  if (toDistance < bestDistance) best = to, bestDistance = toDistance;
  std::size_t bestIndex = 0;
  bool inTable = false;
  // The samples in range are one run of the table (its lengths only grow, and so do their
  // quotients): found by search, the loop then divides only where it finds a closer sample.
  const auto percentOf = [&](double sampleLength) { return sampleLength / length; };
  const auto first = std::partition_point(lengths_.begin(), lengths_.end(),
                                          [&](double l) { return percentOf(l) < from; });
  const auto last =
      std::partition_point(first, lengths_.end(), [&](double l) { return percentOf(l) <= to; });
  for (auto k = std::size_t(first - lengths_.begin()), end = std::size_t(last - lengths_.begin());
       k < end; ++k) {
    const glm::dvec3 d = positions_[k] - target;
    const double d2 = glm::dot(d, d);
    if (d2 < bestDistance)
      best = percentOf(lengths_[k]), bestDistance = d2, bestIndex = k, inTable = true;
  }
  // The fine search spans the neighbours of the best sample. If a range end won, it reaches one
  // average sample step to each side, and is then cut to the range.
  double lo = best, hi = best;
  if (inTable) {
    lo = bestIndex > 0 ? lengths_[bestIndex - 1] / length : 0;
    hi = bestIndex + 1 < lengths_.size() ? lengths_[bestIndex + 1] / length : 1;
  } else {
    const double step = 1.0 / (lengths_.size() - 1);
    lo = best - step, hi = best + step;
  }
  lo = std::max(lo, from);
  hi = std::min(hi, to);
  // With this ratio, about 0.618, one of the two inner probes can be reused after every cut, so
  // each round costs a single new distance.
  const double ratio = (std::sqrt(5.0) - 1) / 2;
  double a = lo, b = hi;
  double c = b - ratio * (b - a), d = a + ratio * (b - a);
  double fc = distance2(c), fd = distance2(d);
  // 1e-9 of the path is far below a millimetre on any path a scene holds.
  for (int i = 0; i < 60 && b - a > 1e-9; ++i) {
    if (fc < fd) {
      // The nearest point is taken to lie left of d. The old c must move into d before c is
      // computed anew.
      b = d, d = c, fd = fc;
      c = b - ratio * (b - a), fc = distance2(c);
    } else {
      a = c, c = d, fc = fd;
      d = a + ratio * (b - a), fd = distance2(d);
    }
  }
  const double refined = (a + b) / 2;
  // The refined point is kept only when it beats the coarse one, so the search can't make the
  // answer worse.
  if (distance2(refined) < bestDistance) best = refined;
  return Sample(best);
}

}  // namespace sky
