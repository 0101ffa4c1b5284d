#pragma once
// The player car's decision rules as plain functions of their inputs, so the controller only
// gathers readings and applies the results.
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "gameplay/CarState.h"

namespace CarRules {

// Holds an angle in [0, 360) within `to` above and `-from` below 0 (bands near 0 and 360).
float ClampAngle(float angle, float from, float to);
// Remainder by 360 with the sign of the angle, moved to (-180, 180] for positive angles.
float WrapAngle(float angle);

// What the downward ray under the car met.
struct RayReading {
  bool hit = false;
  std::string tag;
  float distance = 0;
};

struct Detection {
  CarState state;
  bool isGroundTouch;
};
// The state detection table: ramp above speed 0.5, ground or tile closer than 1, else flight
// until the first landing.
Detection DetectState(CarState current, bool isGroundTouch, const RayReading& ray, float speed);

struct FlightInputs {
  float pitch = 0;  // Vp
  float yaw = 0;    // Hy
  float roll = 0;   // Hr
  bool stopSpin = false;
};
// The six input-limit rules under the parachute; the first rule that holds applies. Pitch is
// held against clampY and yaw against clampX on purpose: that is how the car has always flown.
FlightInputs LimitFlightInputs(float pitch, float yaw, float roll, float h, float v, float clampX,
                               float clampY, float clampZ);

// The parachute's glide push as a velocity change: s (f - u) + f, scaled by s k unless the
// joystick is pulled back by 0.8 or more.
sky::Vec3 GlideForce(const sky::Vec3& forward, const sky::Vec3& up, float fallSpeed, float flyForce,
                     float v);

// The camera button's next index into a distance list of `count` entries.
int NextCameraIndex(int current, int count);

}  // namespace CarRules
