/*
 * Finds the scene's light and reads its direction from the scene object, so turning the object
 * turns the light; its settings are registered as named fields.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/assets/Fields.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace sky {

SKY_REGISTER_COMPONENT(DirectionalLight);
SKY_FIELDS(DirectionalLight, field("color", &DirectionalLight::color),
           field("intensity", &DirectionalLight::intensity),
           field("ambient", &DirectionalLight::ambient),
           field("groundAmbient", &DirectionalLight::groundAmbient),
           field("shadows", &DirectionalLight::shadows),
           field("shadowStrength", &DirectionalLight::shadowStrength),
           field("shadowRange", &DirectionalLight::shadowRange));

DirectionalLight* DirectionalLight::Main(const Engine& engine) {
  // Inactive or disabled lights are passed over; among several active ones the order of FindAll
  // decides.
  for (DirectionalLight* light : engine.FindAll<DirectionalLight>())
    if (light->IsActiveAndEnabled()) return light;
  return nullptr;
}

Vec3 DirectionalLight::Direction() const {
  return Object().Forward();
}

}  // namespace sky
