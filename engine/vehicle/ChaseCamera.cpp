#include "engine/vehicle/ChaseCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/VehicleRegistry.h"

namespace sky {
namespace {
Ref<ChaseCamera> g_instance;
}

ChaseCamera& ChaseCamera::Instance() {
  if (ChaseCamera* camera = g_instance.Get()) return *camera;
  Engine& engine = Engine::Current();
  if (ChaseCamera* found = engine.FindFirst<ChaseCamera>(true)) {
    g_instance = found;
    return *found;
  }
  return *engine.CreateObject("ChaseCamera").AddComponent<ChaseCamera>();
}

void ChaseCamera::OnCreate() {
  if (!g_instance) g_instance = this;
}

void ChaseCamera::OrbitStep() {
  const float dt = Time::FixedDelta();
  if (orbitInput != Vec2(0)) {
    orbit_.x =
        Math::Repeat(orbit_.x + std::clamp(orbitInput.x, -1.0f, 1.0f) * orbitSpeed * dt, 360);
    orbit_.y = std::clamp(orbit_.y + std::clamp(orbitInput.y, -1.0f, 1.0f) * orbitSpeed * dt,
                          -maxOrbitPitch, maxOrbitPitch);
    return;
  }
  const float step = orbitReturnSpeed * dt;
  orbit_.x =
      Math::Repeat(orbit_.x + Math::MoveTowards(0, -Math::DeltaAngle(0, orbit_.x), step), 360);
  orbit_.y = Math::MoveTowards(orbit_.y, 0, step);
}

bool ChaseCamera::Goal(Vec3& position, Vec3& lookAt) const {
  CarController* car = target ? target.Get() : VehicleRegistry::ActivePlayer();
  if (!car) return false;
  const SceneObject& followed = car->Object();
  const Vec3 forward = followed.Forward();
  const float heading = std::atan2(forward.x, forward.z) * Math::kRadToDeg;
  const Quat turn = Math::FromEuler({orbit_.y, heading + orbit_.x, 0});
  lookAt = followed.Position() + Vec3(0, lookHeight, 0);
  position = followed.Position() + Vec3(0, height, 0) - turn * Math::kForward * thirdPersonDistance;
  return true;
}

void ChaseCamera::OnAfterTick() {
  Vec3 position, lookAt;
  if (!Goal(position, lookAt)) return;
  SceneObject& self = Object();
  const float dt = Time::Delta();
  if (placed_ && followSharpness > 0)
    position = Math::Lerp(self.Position(), position, 1 - std::exp(-followSharpness * dt));
  placed_ = true;
  const Vec3 view = lookAt - position;
  if (glm::length(view) > Math::kEpsilon)
    self.SetPositionAndRotation(position, Math::LookRotation(view));
  else
    self.SetPosition(position);
}

SKY_REGISTER_COMPONENT(ChaseCamera);
SKY_FIELDS(ChaseCamera, field("thirdPersonDistance", &ChaseCamera::thirdPersonDistance),
           field("height", &ChaseCamera::height), field("lookHeight", &ChaseCamera::lookHeight),
           field("followSharpness", &ChaseCamera::followSharpness),
           field("orbitSpeed", &ChaseCamera::orbitSpeed),
           field("orbitReturnSpeed", &ChaseCamera::orbitReturnSpeed),
           field("maxOrbitPitch", &ChaseCamera::maxOrbitPitch),
           field("target", &ChaseCamera::target));

}  // namespace sky
