/*
 * Builds a rectangle in world x and z from a field's tiles and tests points against it, with z
 * held in the y of each Vec2.
 */
#include "gameplay/FieldEdge.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "gameplay/ScoreObj.h"

std::optional<FieldEdge> FieldEdge::Around(const sky::SceneObject& field, float margin) {
  std::optional<FieldEdge> edge;
  for (const ScoreObj* tile : field.GetComponentsInChildren<ScoreObj>(false)) {
    const sky::SceneObject& object = tile->Object();
    const auto* box = object.GetComponent<sky::BoxCollider>();
    const sky::Vec2 half = box ? sky::Vec2(box->Size().x, box->Size().z) * 0.5f : sky::Vec2(0);
    const sky::Vec2 at(object.Position().x, object.Position().z);
    // Starting from the first tile keeps the default corner (0, 0) from stretching the rectangle.
    if (!edge) edge = FieldEdge{at - half, at + half};
    edge->min = glm::min(edge->min, at - half);
    edge->max = glm::max(edge->max, at + half);
  }
  if (edge) {
    edge->min -= sky::Vec2(margin);
    edge->max += sky::Vec2(margin);
  }
  return edge;
}

bool FieldEdge::Contains(const sky::Vec3& point) const {
  return point.x >= min.x && point.x <= max.x && point.z >= min.y && point.z <= max.y;
}

bool FieldEdge::RanOff(const sky::Vec3& point, const sky::Vec3& velocity) const {
  if (Contains(point)) return false;
  const sky::Vec2 back = (min + max) * 0.5f - sky::Vec2(point.x, point.z);
  // With the car 12 to the right of the centre, a sideways velocity of 3 gives -36 and has run
  // off, while -3 gives 36 and is returning. Standing still gives 0, which counts as run off.
  return glm::dot(back, sky::Vec2(velocity.x, velocity.z)) <= 0;
}
