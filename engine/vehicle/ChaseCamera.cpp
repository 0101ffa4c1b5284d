/*
 * Keeps a camera behind a car. After each tick Goal gives the wanted position and look-at point,
 * the camera eases towards that position, and Unobstructed then pulls the eased position in, so
 * the smoothing cannot leave it behind a wall. The orbit angles used by Goal change in OrbitStep,
 * which advances by the fixed physics delta and so belongs in the physics tick, while the easing
 * uses the frame delta.
 */
#include "engine/vehicle/ChaseCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/VehicleRegistry.h"

namespace sky {
namespace {
Ref<ChaseCamera> g_instance;

// A collider belongs to the car through its attached body or through any parent, which also covers
// shapes without a body of their own.
bool PartOf(const Collider& collider, const CarController& car) {
  const Rigidbody* body = collider.AttachedRigidbody();
  if (body && &body->Object() == &car.Object()) return true;
  for (const SceneObject* o = &collider.Object(); o; o = o->Parent())
    if (o == &car.Object()) return true;
  return false;
}

// The first solid hit from `from` towards `to` that is not part of the car, if any.
bool FirstObstacle(const CarController& car, const Vec3& from, const Vec3& to, RaycastHit& hit) {
  PhysicsWorld& world = PhysicsWorld::Of(car.Object().Owner());
  Vec3 origin = from;
  // Passes at most eight hits on the car itself; after that the way counts as clear.
  for (int tries = 0; tries < 8; ++tries) {
    const Vec3 way = to - origin;
    const float length = glm::length(way);
    if (length <= Math::kEpsilon || !world.Raycast(origin, way, length, hit)) return false;
    if (!PartOf(*hit.collider, car)) {
      // The ray may have restarted further on, so the distance is measured again from the original
      // point.
      hit.distance = glm::distance(from, hit.point);
      return true;
    }
    origin = hit.point + way / length * 0.01f;  // on through the car's own shape
  }
  return false;
}
}  // namespace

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
  // The first camera keeps the place; a later one does not replace it.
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
  // Returns by the shorter way round: from 350 degrees the delta is -10, so a step of 0.9 leads to
  // 350.9 and on to 360, not back through 180.
  orbit_.x =
      Math::Repeat(orbit_.x + Math::MoveTowards(0, -Math::DeltaAngle(0, orbit_.x), step), 360);
  orbit_.y = Math::MoveTowards(orbit_.y, 0, step);
}

CarController* ChaseCamera::Followed() const {
  return target ? target.Get() : VehicleRegistry::ActivePlayer();
}

bool ChaseCamera::Goal(Vec3& position, Vec3& lookAt) const {
  const CarController* car = Followed();
  if (!car) return false;
  const SceneObject& followed = car->Object();
  const Vec3 forward = followed.Forward();
  const float heading = std::atan2(forward.x, forward.z) * Math::kRadToDeg;
  // Rounding can push forward.y slightly past 1, where asin would give NaN.
  const float noseDown = std::asin(std::clamp(-forward.y, -1.0f, 1.0f)) * Math::kRadToDeg;
  // Down a slope the camera rises behind the car; a rising nose does not sink it.
  const float pitch = orbit_.y + std::clamp(noseDown, 0.0f, std::max(followPitch, 0.0f));
  const Quat turn = Math::FromEuler({pitch, heading + orbit_.x, 0});
  lookAt = followed.Position() + Vec3(0, lookHeight, 0);
  position = followed.Position() + Vec3(0, height, 0) - turn * Math::kForward * thirdPersonDistance;
  return true;
}

// The second pass starts from the first one's result, so a pull-in already made is kept as its end
// point.
Vec3 ChaseCamera::Unobstructed(const CarController& car, const Vec3& lookAt,
                               const Vec3& position) const {
  Vec3 out = position;
  // From the look-at point, then from the car's centre: the camera sees both.
  for (const Vec3& from : {lookAt, car.Object().Position()}) {
    RaycastHit hit;
    if (!FirstObstacle(car, from, out, hit)) continue;
    const Vec3 way = glm::normalize(out - from);
    // Back off far enough that the surface stays `clearance` away, but never past the car.
    const float facing = std::max(std::abs(glm::dot(way, hit.normal)), 0.35f);
    // A slanted hit needs a longer retreat: at facing 0.5 a clearance of 0.4 takes 0.8 off the
    // distance. The 0.35 floor limits this to about 1.14, and a quarter of the hit distance always
    // remains.
    const float distance = std::max(hit.distance - clearance / facing, hit.distance * 0.25f);
    out = from + way * distance;
  }
  return out;
}

void ChaseCamera::OnAfterTick() {
  Vec3 position, lookAt;
  if (!Goal(position, lookAt)) return;
  SceneObject& self = Object();
  // The exponential makes the easing independent of the frame rate: sharpness 10 closes about 63%
  // of the gap in 0.1 s, in one frame or in ten.
  const float dt = Time::Delta();
  // Smoothing from where the camera stands eases it back out after a pull-in.
  if (placed_ && followSharpness > 0)
    position = Math::Lerp(self.Position(), position, 1 - std::exp(-followSharpness * dt));
  // Until the first goal the camera snaps into place, with no glide from where its object happened
  // to stand.
  placed_ = true;
  position = Unobstructed(*Followed(), lookAt, position);
  const Vec3 view = lookAt - position;
  // With the camera on the look-at point there is no direction to look in, so the rotation stays.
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
           field("followPitch", &ChaseCamera::followPitch),
           field("clearance", &ChaseCamera::clearance), field("target", &ChaseCamera::target));

}  // namespace sky
