#pragma once
// Sunlight along its scene object's +Z, plus the scene's hemispheric ambient light (sky colour
// on faces turned up, ground colour on faces turned down). The first active light lights the
// scene; without one, surfaces show their ambient-lit colour only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sky {

class Engine;

class DirectionalLight : public Component {
 public:
  Color color{1, 0.96f, 0.9f, 1};
  float intensity = 1;
  Color ambient{0.35f, 0.37f, 0.42f, 1};        // from the sky
  Color groundAmbient{0.35f, 0.37f, 0.42f, 1};  // bounced off the ground
  bool shadows = true;
  float shadowStrength = 0.6f;  // 0: no darkening, 1: only ambient light in the shadow
  float shadowRange = 60;       // half the side of the shadowed square around the view

  static DirectionalLight* Main(const Engine& engine);
  Vec3 Direction() const;  // the way the light travels
};

}  // namespace sky
