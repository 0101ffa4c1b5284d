#pragma once
// A perspective camera on a scene object, looking along the object's +Z. The main camera (the
// first active one tagged "MainCamera", else the first active one) is the one that draws.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sky {

class Engine;

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearPlane = 0.3f;
  float farPlane = 1000;
  Color clearColor{0.19f, 0.30f, 0.47f, 1};

  static Camera* Main(const Engine& engine);

  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;
  // Pixel position (from the top-left) of a world point in a viewport; z is the view depth
  // (negative behind the camera).
  Vec3 WorldToScreenPoint(const Vec3& world, int width, int height) const;
};

}  // namespace sky
