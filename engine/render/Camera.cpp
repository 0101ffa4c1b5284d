/*
 * Picks the drawing camera and builds its left-handed view and projection matrices, which
 * WorldToScreenPoint chains to turn a world point into pixels.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/Fields.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace sky {

SKY_REGISTER_COMPONENT(Camera);
SKY_FIELDS(Camera, field("fieldOfView", &Camera::fieldOfView),
           field("nearPlane", &Camera::nearPlane), field("farPlane", &Camera::farPlane),
           field("clearColor", &Camera::clearColor));

Camera* Camera::Main(const Engine& engine) {
  Camera* first = nullptr;
  for (Camera* camera : engine.FindAll<Camera>()) {
    if (!camera->IsActiveAndEnabled()) continue;
    if (camera->Object().CompareTag("MainCamera")) return camera;
    // Remembered only as the fallback; the search goes on for a tagged camera.
    if (!first) first = camera;
  }
  return first;
}

Mat4 Camera::ViewMatrix() const {
  // Position and rotation only: a scaled camera object does not distort the picture.
  const SceneObject& o = Object();
  Mat4 world = glm::translate(Mat4(1.0f), o.Position()) * glm::mat4_cast(o.Rotation());
  return glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  // Keeps near above zero and far beyond near, since equal planes would divide by zero in the
  // projection.
  float nearZ = std::max(nearPlane, 1e-4f);
  float farZ = std::max(farPlane, nearZ * 1.001f);
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), std::max(aspect, 1e-4f), nearZ, farZ);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, int width, int height) const {
  Vec4 view = ViewMatrix() * Vec4(world, 1);
  Vec4 clip = ProjectionMatrix(float(width) / float(std::max(height, 1))) * view;
  // On the camera's own plane w is near zero and the division has no answer, so x and y are 0.
  if (std::abs(clip.w) < Math::kEpsilon) return {0, 0, view.z};
  Vec3 ndc = Vec3(clip) / clip.w;
  // In an 800 by 600 viewport, ndc (0, 0.5) gives x 400 and y 150; y is flipped as pixels count
  // downwards.
  return {(ndc.x * 0.5f + 0.5f) * width, (0.5f - ndc.y * 0.5f) * height, view.z};
}

}  // namespace sky
