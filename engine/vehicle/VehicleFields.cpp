// Designer fields of the vehicle package and the spline path, so scene files can author cars,
// their chase camera and the paths computer cars follow.
#include "engine/assets/Fields.h"
#include "engine/spline/SplinePath.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/DashboardInputs.h"
#include "engine/vehicle/PathDriver.h"

namespace sky {

// Steering, drive and handbrake are chosen wheel by wheel, so front, rear or four-wheel drive is a
// matter of scene data and needs no code.
SKY_FIELDS(WheelSetup, field("position", &WheelSetup::position),
           field("radius", &WheelSetup::radius), field("steered", &WheelSetup::steered),
           field("driven", &WheelSetup::driven), field("handbrake", &WheelSetup::handbrake),
           field("visual", &WheelSetup::visual));

// Each quoted name is the key a scene file uses, and the member pointer says where its value goes.
// A member can be renamed freely in C++ while its string stays the same, but changing the string
// cuts off scene files already written with the old key. A new tunable needs an entry here before
// a scene can author it.
SKY_FIELDS(CarController, field("idleRpm", &CarController::idleRpm),
           field("maxEngineRpm", &CarController::maxEngineRpm),
           field("torqueCurve", &CarController::torqueCurve),
           field("gearRatios", &CarController::gearRatios),
           field("reverseRatio", &CarController::reverseRatio),
           field("finalDrive", &CarController::finalDrive),
           field("upshiftRpm", &CarController::upshiftRpm),
           field("downshiftRpm", &CarController::downshiftRpm),
           field("shiftTime", &CarController::shiftTime), field("fuelUse", &CarController::fuelUse),
           field("maxSteerAngle", &CarController::maxSteerAngle),
           field("brakeImpulse", &CarController::brakeImpulse),
           field("handbrakeImpulse", &CarController::handbrakeImpulse),
           field("rollingImpulse", &CarController::rollingImpulse),
           field("airDrag", &CarController::airDrag),
           field("suspensionRestLength", &CarController::suspensionRestLength),
           field("suspensionStiffness", &CarController::suspensionStiffness),
           field("suspensionCompression", &CarController::suspensionCompression),
           field("suspensionRelaxation", &CarController::suspensionRelaxation),
           field("frictionSlip", &CarController::frictionSlip),
           field("rollInfluence", &CarController::rollInfluence),
           field("wheels", &CarController::wheels),
           field("centerOfMass", &CarController::centerOfMass),
           field("playerVehicle", &CarController::playerVehicle));

// Besides the framing and orbit values, the target itself can be authored, so a scene can name
// what the camera follows.
SKY_FIELDS(ChaseCamera, field("thirdPersonDistance", &ChaseCamera::thirdPersonDistance),
           field("height", &ChaseCamera::height), field("lookHeight", &ChaseCamera::lookHeight),
           field("followSharpness", &ChaseCamera::followSharpness),
           field("orbitSpeed", &ChaseCamera::orbitSpeed),
           field("orbitReturnSpeed", &ChaseCamera::orbitReturnSpeed),
           field("maxOrbitPitch", &ChaseCamera::maxOrbitPitch),
           field("target", &ChaseCamera::target));

// targetSpeedKmh and speedBand are both in km/h, while lookAhead is in metres along the path.
// progress has no entry because it is a result of the last tick, not something to author.
SKY_FIELDS(PathDriver, field("path", &PathDriver::path),
           field("targetSpeedKmh", &PathDriver::targetSpeedKmh),
           field("lookAhead", &PathDriver::lookAhead), field("speedBand", &PathDriver::speedBand));

// The empty list still declares the type to the field system; it has no values of its own to
// author.
SKY_FIELDS(DashboardInputs);

// The spline type belongs to engine/spline, but its fields are declared here, beside the
// PathDriver that refers to it.
SKY_FIELDS(SplinePath, field("points", &SplinePath::points), field("closed", &SplinePath::closed));

}  // namespace sky
