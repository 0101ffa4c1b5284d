/*
 * Drives a car along a spline by writing its inputs on each physics tick. The car's position is
 * projected onto the path, a point further along gives the steering, and the gap to the target
 * speed gives the throttle.
 */
#include "engine/vehicle/PathDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/spline/SplinePath.h"
#include "engine/vehicle/CarController.h"

namespace sky {

void PathDriver::OnPhysicsTick() {
  CarController* car = Object().GetComponent<CarController>();
  if (!car || !path) return;
  const SceneObject& self = Object();
  const Vec3 position = self.Position();
  const SplineSample nearest = path->Project(position);
  progress = nearest.percent;
  if (!driving) {
    car->input = {};
    car->input.handbrake = 1;
    return;
  }
  if (progress >= 1) {
    car->input.steering = 0;
    return;
  }
  const double length = path->Length();
  // lookAhead becomes a share of the path: 10 on a length of 200 adds 0.05. A path without length
  // aims at its end.
  const double ahead = length > 0 ? std::min(1.0, progress + lookAhead / length) : 1;
  const Vec3 local = self.InverseTransformDirection(path->Evaluate(ahead) - position);
  const float angle = std::atan2(local.x, local.z) * Math::kRadToDeg;
  car->input.steering =
      car->maxSteerAngle > 0 ? std::clamp(angle / car->maxSteerAngle, -1.0f, 1.0f) : 0;
  const float speed = car->figures.speedKmh;
  // Proportional within speedBand: 5 km/h too slow with a band of 10 gives 0.5, and 10 too fast
  // gives -1, which brakes.
  car->input.throttle =
      std::clamp((targetSpeedKmh - speed) / std::max(speedBand, 1e-3f), -1.0f, 1.0f);
  car->input.handbrake = 0;
}

SKY_REGISTER_COMPONENT(PathDriver);
SKY_FIELDS(PathDriver, field("path", &PathDriver::path),
           field("targetSpeedKmh", &PathDriver::targetSpeedKmh),
           field("lookAhead", &PathDriver::lookAhead), field("speedBand", &PathDriver::speedBand),
           field("driving", &PathDriver::driving),
           method("StartDriving", &PathDriver::StartDriving));

}  // namespace sky
