#pragma once
// The player's car: tells ramp, flight and ground apart on every physics tick, feeds the car
// its inputs, flies it under the parachute and, after landing, shows the tile's score and
// holds the car still on it once.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/MaterialAsset.h"
#include "engine/tween/RoutineSystem.h"
#include "engine/tween/Tween.h"
#include "gameplay/CarRules.h"
#include "gameplay/CarState.h"

namespace sky {
class Button;
class Joystick;
class Label;
class Rigidbody;
class CarController;
}  // namespace sky
class ExtendedButton;

class PlayerController : public sky::Component {
 public:
  sky::Ref<ExtendedButton> Gas;
  sky::Ref<sky::Button> Open_parasuit;
  sky::Ref<sky::Button> Close_parasuit;
  sky::Ref<sky::Joystick> m_Joystick;
  sky::Ref<sky::Rigidbody> m_Rigidbody;
  sky::Ref<sky::CarController> m_CarController;
  sky::Ref<sky::SceneObject> ParachuteObj;
  sky::Ref<sky::Label> Score;
  float m_FallSpeed = 10;
  float flyForceFloat = 0.01f;
  // Largest tilt per axis in degrees under the open parachute, applied on both sides of 0.
  float clampX = 20;
  float clampY = 20;
  float clampZ = 15;
  float breakFloat = 1;
  // Also the reach of RunReferee's own ray, so the score shown and the verdict look equally far
  // down.
  float rayDistance = 3;
  sky::Ref<sky::SceneObject> groundContainer;
  float minDistanceBetweenTarget = 0;
  float changeVelocityMulti = 50;
  std::vector<sky::Ref<sky::MaterialAsset>> allPerasuitMat;
  // Despite the name, these are third-person camera distances, stepped through by the camera
  // button.
  std::vector<std::int32_t> allCameraAngles;
  sky::Ref<sky::SceneObject> buttonCanvasObj;
  sky::Ref<sky::SceneObject> startScreen;

  CarState State = CarState::Default;
  // 0 or 1, written by the Gas button's handlers and used as the throttle.
  std::int32_t m_GasButtonvalue = 0;
  std::int32_t m_HandbrakeButtonvalue = 0;
  bool IsParachuteOpen = false;
  bool isGroundTouch = false;
  sky::Ref<sky::SceneObject> targetObj;
  bool isStartChangeVelo = false;
  sky::RoutineHandle KinematicCo;
  // Becomes true when the one freeze begins and stays true.
  bool isFirstTime = false;
  std::int32_t cameraAngleCountInt = 0;
  sky::Tween canZoomTween;
  // How often the freeze has held the car this run (read by state dumps and tests).
  int freezeCount = 0;

  // Null before a car has been created, so callers check the result.
  static PlayerController* Instance() { return s_Instance.Get(); }

  void OnButtonClick(std::string button);
  void StartButtonClick();
  void OpenParachute();
  void CloseParachute();
  void InvokeKillEngine();
  void ChangeCameraAngleButtonClick();
  void ShowOpenParachuteButton();
  void ShowCloseParachuteButton();

  static float ClampAngle(float angle, float from, float to) {
    return CarRules::ClampAngle(angle, from, to);
  }
  static float WrapAngle(float angle) { return CarRules::WrapAngle(angle); }

  void OnCreate() override;
  void OnFirstTick() override;
  void OnPhysicsTick() override;
  void OnDestroy() override;

 private:
  void OnStart();
  void UpdateState();
  void ParachuteFun();
  void TargetDistance();
  void CarStopAtScoreBoard();
  void CarKinematicCo();
  sky::Routine FreezeSequence();
  void PeraSuitMatSet();
  void DefaultBehaviour();
  void RampBehaviour();
  void FlyBehaviour();
  void GroundBehaviour();
  // How deep below a tile's top the centre of mass can sink and still read that tile.
  static constexpr float kSinkDepth = 0.3f;
  CarRules::RayReading CastDown(sky::RaycastHit* out = nullptr) const;
  float H() const;
  float V() const;

  // Set by OnCreate; a car created later takes the place of the earlier one.
  static inline sky::Ref<PlayerController> s_Instance;
};
