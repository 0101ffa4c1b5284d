#pragma once
// The package's third-person camera: one per scene, behind and above the followed car (the
// active player vehicle unless a target is set), turned by its orbit offsets. Each orbit step
// advances the orbit by one physics tick: towards the orbit input, or back behind the car.
// It rises with the car's downward slope (up to followPitch) and never stands inside solid
// geometry: something solid between the car and the camera pulls the camera in along the line from
// the car, and it eases back out once the way is clear.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace sky {

class CarController;

class ChaseCamera : public Component {
 public:
  // The scene's chase camera, found, or made on an object of its own.
  static ChaseCamera& Instance();

  float thirdPersonDistance = 6;
  float height = 2;
  float lookHeight = 1;
  float followSharpness = 10;   // per second; 0 snaps
  float orbitSpeed = 120;       // degrees per second at full orbit input
  float orbitReturnSpeed = 45;  // degrees per second back behind the car without input
  float maxOrbitPitch = 60;
  float followPitch = 0;   // degrees of the car's nose-down (down a slope) the camera rises with
  float clearance = 0.4f;  // distance kept from a surface in the way
  Vec2 orbitInput{0, 0};   // -1..1 on each axis (x turns around, y tilts)
  Ref<CarController> target;

  void OrbitStep();
  const Vec2& OrbitAngles() const { return orbit_; }  // x yaw, y pitch, degrees
  // Where the camera wants to be, and the point it looks at.
  bool Goal(Vec3& position, Vec3& lookAt) const;

  // Pulls `position` in along the line from the car's look-at point (and its centre) until
  // nothing solid but the car stands between.
  Vec3 Unobstructed(const CarController& car, const Vec3& lookAt, const Vec3& position) const;

  void OnCreate() override;
  void OnAfterTick() override;

 private:
  CarController* Followed() const;
  Vec2 orbit_{0, 0};
  bool placed_ = false;
};

}  // namespace sky
