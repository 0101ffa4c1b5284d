/*
 * Answers path queries from a cached world-space spline that is rebuilt on demand.
 */
#include "engine/spline/SplinePath.h"

#include "engine/assets/Fields.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

namespace sky {

const Spline& SplinePath::World() const {
  const std::uint64_t version = Object().TransformVersion();
  // The points and the flag are public and can change without notice, so they are compared with
  // the copies from the last build; each query therefore walks the points.
  if (version != builtVersion_ || points != builtFrom_ || closed != builtClosed_) {
    std::vector<Vec3> world;
    world.reserve(points.size());
    for (const Vec3& p : points) world.push_back(Object().TransformPoint(p));
    world_.SetPoints(std::move(world), closed);
    builtFrom_ = points;
    builtClosed_ = closed;
    builtVersion_ = version;
  }
  return world_;
}

SKY_REGISTER_COMPONENT(SplinePath);
SKY_FIELDS(SplinePath, field("points", &SplinePath::points), field("closed", &SplinePath::closed));

}  // namespace sky
