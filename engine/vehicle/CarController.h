#pragma once
// A drivable car on a raycast-wheel vehicle: engine with revolutions and a torque curve, an
// automatic gearbox, steering, brakes and handbrake, fuel and an engine switch. It drives the
// Rigidbody on its own object; wheels are rays from the chassis, shown by optional child
// objects that follow the suspension. Inputs are read and figures written on each step.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class btRaycastVehicle;
class btVehicleRaycaster;

namespace sky {

class Rigidbody;
class SceneObject;

// Throttle -1..1 (below 0 it brakes, and reverses once the car stands), steering -1..1
// (positive to the right), handbrake 0..1.
struct CarInput {
  float throttle = 0;
  float steering = 0;
  float handbrake = 0;
};

enum class IndicatorState : std::uint8_t { Off, Right, Left, All };

// What a dashboard shows. Written by the simulation on each step.
struct CarFigures {
  float engineRpm = 0;
  float speedKmh = 0;  // road speed, never negative
  int gear = 0;        // index into the forward ratios (0 in reverse)
  int direction = 1;   // 1 forward, -1 reverse
  bool neutral = true;
  bool changingGear = false;
  IndicatorState indicator = IndicatorState::Off;
  float engineHeat = 20;  // degrees Celsius
  float fuel = 60;        // litres in the tank
};

struct WheelSetup {
  Vec3 position{0, 0, 0};  // wheel centre at full suspension length, in the car's local space
  float radius = 0.35f;
  bool steered = false;
  bool driven = true;
  bool handbrake = false;
  Ref<SceneObject> visual;  // follows the wheel; optional
};

class CarController : public Component {
 public:
  CarController();
  ~CarController() override;

  // Engine and gearbox.
  float idleRpm = 900;
  float maxEngineRpm = 7000;
  std::vector<Vec2> torqueCurve{{0, 150}, {2000, 240}, {4000, 280}, {6000, 250}, {7000, 200}};
  std::vector<float> gearRatios{3.4f, 2.1f, 1.5f, 1.15f, 0.9f};
  float reverseRatio = 3.2f;
  float finalDrive = 4.6f;
  float upshiftRpm = 6300;
  float downshiftRpm = 3000;
  float shiftTime = 0.25f;
  float fuelUse = 0.02f;  // litres per second at full throttle and maximum revolutions

  // Chassis, brakes and wheels.
  float maxSteerAngle = 30;      // degrees
  float brakeImpulse = 60;       // per braked wheel and step at full brake
  float handbrakeImpulse = 120;  // per handbrake wheel and step at full handbrake
  float rollingImpulse = 1.5f;   // rolling resistance of a free wheel
  float airDrag = 0.45f;         // newtons per (m/s)^2
  float suspensionRestLength = 0.3f;
  float suspensionStiffness = 30;
  float suspensionCompression = 4.4f;
  float suspensionRelaxation = 2.3f;
  float frictionSlip = 2.0f;
  float rollInfluence = 0.1f;
  std::vector<WheelSetup> wheels;
  // The point the mass centres on; a child "CenterOfMass" at the origin is made if unset.
  Ref<SceneObject> centerOfMass;
  // Registers itself as the active player vehicle when enabled.
  bool playerVehicle = false;

  // Run-time controls.
  CarInput input;
  float fuelInput = 1;  // 0 cuts the fuel supply: no drive
  bool engineRunning = true;
  CarFigures figures;

  // A wheel; the four-wheel helper adds front steered and rear handbrake wheels.
  void AddWheel(const WheelSetup& wheel) { wheels.push_back(wheel); }
  void AddFourWheels(float halfTrack, float frontZ, float rearZ, float y, float radius);

  bool IsGrounded() const { return grounded_; }
  Rigidbody* Body() const;
  SceneObject& CenterOfMassObject();
  float TorqueAt(float rpm) const;
  // Whether the vehicle is built and steps with the world.
  bool IsSimulated() const { return vehicle_ != nullptr; }
  // For loading: an error message when the engine idles above its maximum revolutions.
  std::string CheckRevolutions();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void BeforeStep(float dt);
  void AfterStep(float dt);
  bool Build();
  void Drive(float dt);
  float RatioOf(int gear) const;
  // Gear changes and engine revolutions for this step.
  void RunGearbox(float dt, float drive, float wheelRpm);
  // Torque at the driven axle (0 without fuel or while shifting); burns fuel, heats the engine.
  float BurnFuel(float dt, float drive);
  void ApplyToWheels(float drivenWheelForce, float brake);
  void Rest();

  std::unique_ptr<btVehicleRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  bool actionAdded_ = false;
  bool grounded_ = false;
  float shiftTimer_ = 0;
  int shiftTarget_ = 0;
  Ref<Rigidbody> body_;
};

}  // namespace sky
