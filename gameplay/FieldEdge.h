#pragma once
// The marked edge around a ground field: the rectangle (seen from above) of its active tiles,
// widened by a run-off margin. A grounded car past it that is not rolling back has run off.
#include <optional>

#include "engine/core/Math.h"

namespace sky {
class SceneObject;
}

struct FieldEdge {
  sky::Vec2 min{0, 0};  // world x, z
  sky::Vec2 max{0, 0};

  // The edge of the active tiles below `field`, or none when it has none.
  static std::optional<FieldEdge> Around(const sky::SceneObject& field, float margin);

  bool Contains(const sky::Vec3& point) const;
  // Outside the edge and not moving back toward the field.
  bool RanOff(const sky::Vec3& point, const sky::Vec3& velocity) const;
};
