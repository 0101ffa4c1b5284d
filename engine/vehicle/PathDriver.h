#pragma once
// Drives a computer car along a spline path: steers at a point a little ahead on the path
// and holds a target speed. Past the path's end it keeps its last throttle and drives
// straight. A driver authored not `driving` holds its car on the handbrake until
// StartDriving() (a start button, say, calls it).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {

class CarController;
class SplinePath;

class PathDriver : public Component {
 public:
  Ref<SplinePath> path;
  float targetSpeedKmh = 80;
  float lookAhead = 8;   // metres along the path
  float speedBand = 10;  // km/h over which the throttle fades out near the target
  bool driving = true;
  double progress = 0;  // percent of the nearest path point, from the last tick

  void StartDriving() { driving = true; }
  void OnPhysicsTick() override;
};

}  // namespace sky
