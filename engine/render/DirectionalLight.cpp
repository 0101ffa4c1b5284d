#include "engine/render/DirectionalLight.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace sky {

SKY_REGISTER_COMPONENT(DirectionalLight);

DirectionalLight* DirectionalLight::Main(const Engine& engine) {
  for (DirectionalLight* light : engine.FindAll<DirectionalLight>())
    if (light->IsActiveAndEnabled()) return light;
  return nullptr;
}

Vec3 DirectionalLight::Direction() const {
  return Object().Forward();
}

}  // namespace sky
