#pragma once
// Small value types shared by the physics components and queries.
#include <cstdint>

#include "engine/core/Math.h"

namespace sky {

class Collider;
class SceneObject;

// How a force or torque is applied: Force and Acceleration act over the physics tick,
// Impulse and VelocityChange act at once; Acceleration and VelocityChange ignore mass.
enum class ForceMode : std::uint8_t { Force, Impulse, VelocityChange, Acceleration };

struct RaycastHit {
  Collider* collider = nullptr;
  SceneObject* object = nullptr;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 1, 0};
  float distance = 0;
};

}  // namespace sky
