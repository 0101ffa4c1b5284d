#pragma once
// Sunlight along its scene object's +Z, plus the scene's ambient light. The first active light
// lights the scene; without one, surfaces show their ambient-lit colour only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sky {

class Engine;

class DirectionalLight : public Component {
 public:
  Color color{1, 0.96f, 0.9f, 1};
  float intensity = 1;
  Color ambient{0.35f, 0.37f, 0.42f, 1};

  static DirectionalLight* Main(const Engine& engine);
  Vec3 Direction() const;  // the way the light travels
};

}  // namespace sky
