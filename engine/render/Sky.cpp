/*
 * Registers the sky component and its stored fields, picks the sky that applies to a scene and
 * works out the direction towards its sun.
 */
#include "engine/render/Sky.h"

#include "engine/assets/Fields.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace sky {

SKY_REGISTER_COMPONENT(Sky);
SKY_FIELDS(Sky, field("zenithColor", &Sky::zenithColor), field("horizonColor", &Sky::horizonColor),
           field("sunColor", &Sky::sunColor), field("sunSize", &Sky::sunSize),
           field("sunFollowsLight", &Sky::sunFollowsLight),
           field("sunDirection", &Sky::sunDirection), field("fogStart", &Sky::fogStart),
           field("fogEnd", &Sky::fogEnd));

Vec3 Sky::ToSun(const Vec3& lightDirection) const {
  // The light's direction runs away from the sun, so it is negated.
  if (sunFollowsLight) return -lightDirection;
  return Math::FromEuler(sunDirection) * Math::kForward;
}

// The first active and enabled sky in FindAll's order wins; null when there is none.
Sky* Sky::Main(const Engine& engine) {
  for (Sky* s : engine.FindAll<Sky>())
    if (s->IsActiveAndEnabled()) return s;
  return nullptr;
}

}  // namespace sky
