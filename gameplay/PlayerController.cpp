/*
 * Runs the car as a state machine on the physics tick: it handles the tile below, detects the new
 * state from a downward ray, the speed and the previous state, then runs that state's behaviour,
 * which sets the visible controls and, on ramp and ground, the car's inputs. Buttons and the
 * level-start event write State, IsParachuteOpen and the gas value outside that tick, and the next
 * one picks them up. Drag set by OpenParachute or CloseParachute stays until the other or
 * GroundBehaviour replaces it. The gas handlers and the delayed engine stop check a Ref first,
 * since the car may be gone.
 */
#include "gameplay/PlayerController.h"

#include "engine/assets/Fields.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Label.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/ChaseCamera.h"
#include "framework/ExtendedButton.h"
#include "framework/GameManagerBase.h"
#include "gameplay/ScoreObj.h"
#include "gameplay/UI_Displayer.h"

SKY_REGISTER_COMPONENT(PlayerController);

namespace {

// The behaviours call this on every physics tick, so SetActive runs only when the state really
// changes.
void SetShown(sky::SceneObject* object, bool shown) {
  if (object && object->IsActiveSelf() != shown) object->SetActive(shown);
}
template <class C>
void SetShown(const sky::Ref<C>& component, bool shown) {
  if (component) SetShown(&component->Object(), shown);
}

void ShowGauges(bool shown) {
  if (UI_Displayer* dashboard = UI_Displayer::Instance.Get())
    SetShown(dashboard->gauges.Get(), shown);
}

void OrbitChaseCamera() {
  sky::ChaseCamera::Instance().OrbitStep();
}

}  // namespace

void PlayerController::OnCreate() {
  s_Instance = this;
}

void PlayerController::OnFirstTick() {
  SetShown(buttonCanvasObj.Get(), false);
  // LevelLayouts may have set groundContainer in its earlier first tick, so the variant comes from
  // the layout in play. It also becomes the target that TargetDistance measures to.
  if (groundContainer && groundContainer->ChildCount() > 0) {
    const int i = sky::Random::Range(0, static_cast<int>(groundContainer->ChildCount()));
    sky::SceneObject* variant = groundContainer->Child(static_cast<std::size_t>(i));
    variant->SetActive(true);
    targetObj = variant;
  }
  State = CarState::Default;
  GameManagerBase::OnLevelStarted.Add(this, &PlayerController::OnStart);
  if (Gas) {
    // The button may outlive the car (a car destroyed on its own): the handlers check.
    sky::Ref<PlayerController> self(this);
    Gas->onDown.Add([self] {
      if (self) self->m_GasButtonvalue = 1;
    });
    Gas->onUp.Add([self] {
      if (self) self->m_GasButtonvalue = 0;
    });
  }
  m_GasButtonvalue = 0;
  m_HandbrakeButtonvalue = 0;
  PeraSuitMatSet();
}

void PlayerController::OnDestroy() {
  GameManagerBase::OnLevelStarted.Remove(this, &PlayerController::OnStart);
}

void PlayerController::OnStart() {
  State = CarState::Ramp;
}

void PlayerController::PeraSuitMatSet() {
  // An empty list has no index to draw, so the parachute keeps its material.
  if (allPerasuitMat.empty() || !ParachuteObj) return;
  const int j = sky::Random::Range(0, static_cast<int>(allPerasuitMat.size()));
  if (auto* renderer = ParachuteObj->GetComponent<sky::MeshRenderer>())
    if (allPerasuitMat[j]) renderer->SetMaterial(allPerasuitMat[j]->Get());
}

float PlayerController::H() const {
  return m_Joystick ? m_Joystick->Horizontal() : 0.0f;
}
float PlayerController::V() const {
  return m_Joystick ? m_Joystick->Vertical() : 0.0f;
}

void PlayerController::OnPhysicsTick() {
  if (!m_Rigidbody || !m_CarController) return;
  TargetDistance();
  // Once the flag is set, this scales the velocity on every tick. With the default 50 and a 0.02 s
  // step the factor is 1; a larger product speeds the car up, a smaller one slows it.
  if (isStartChangeVelo)
    m_Rigidbody->SetVelocity(m_Rigidbody->Velocity() * changeVelocityMulti *
                             sky::Time::FixedDelta());
  // Runs before UpdateState, so it works with the state left by the previous tick: a car that has
  // just become Ground gets its score one tick later.
  CarStopAtScoreBoard();
  UpdateState();
  switch (State) {
    case CarState::Default:
      DefaultBehaviour();
      break;
    case CarState::Ramp:
      RampBehaviour();
      break;
    case CarState::Fly:
      FlyBehaviour();
      break;
    case CarState::Ground:
      GroundBehaviour();
      break;
  }
}

void PlayerController::TargetDistance() {
  if (State != CarState::Fly || !targetObj) return;
  // The comparison is strict and a distance is never below 0, so the default minimum of 0 never
  // sets the flag.
  if (glm::distance(targetObj->Position(), Object().Position()) < minDistanceBetweenTarget)
    isStartChangeVelo = true;
}

// Reads what lies within rayDistance below the centre of mass. On a miss the reading keeps its
// defaults and `out` is left untouched, so callers must check `hit` first.
CarRules::RayReading PlayerController::CastDown(sky::RaycastHit* out) const {
  CarRules::RayReading reading;
  sky::RaycastHit hit;
  const sky::Vec3 origin = m_CarController->CenterOfMassObject().Position();
  sky::PhysicsWorld& world = sky::PhysicsWorld::Current();
  if (world.Raycast(origin, {0, -1, 0}, rayDistance, hit)) {
    reading.hit = true;
    reading.tag = hit.collider ? hit.collider->Tag() : std::string();
    reading.distance = hit.distance;
  }
  // A hard landing sinks the centre of mass into the tile for a moment, and a ray starting
  // inside a collider passes through it to the ground below: the tile sunk into is the one
  // under the car.
  sky::RaycastHit sunkInto;
  // The second ray starts kSinkDepth above the centre of mass and ends at it, so it finds only a
  // tile top the centre has sunk past, by up to 0.3. The distance then counts as 0 and the tile
  // replaces the ground in `hit`.
  if (reading.tag == "Ground" &&
      world.Raycast(origin + sky::Vec3(0, kSinkDepth, 0), {0, -1, 0}, kSinkDepth, sunkInto) &&
      sunkInto.collider && sunkInto.collider->Tag() == "ScoreObj") {
    hit = sunkInto;
    reading.tag = "ScoreObj";
    reading.distance = 0;
  }
  if (out && reading.hit) *out = hit;
  return reading;
}

void PlayerController::UpdateState() {
  // Detection takes the old state and touch flag as input, so both must be stored back before the
  // next tick.
  const CarRules::Detection d =
      CarRules::DetectState(State, isGroundTouch, CastDown(), glm::length(m_Rigidbody->Velocity()));
  State = d.state;
  isGroundTouch = d.isGroundTouch;
  ParachuteFun();
}

// Leaving Fly clears IsParachuteOpen, so a new flight begins with the open button. While flying,
// just one of the two buttons shows.
void PlayerController::ParachuteFun() {
  if (State == CarState::Fly) {
    ShowGauges(false);
    if (IsParachuteOpen)
      ShowCloseParachuteButton();
    else
      ShowOpenParachuteButton();
  } else {
    SetShown(Open_parasuit, false);
    SetShown(Close_parasuit, false);
    IsParachuteOpen = false;
  }
}

void PlayerController::ShowOpenParachuteButton() {
  SetShown(Open_parasuit, true);
  SetShown(Close_parasuit, false);
}

void PlayerController::ShowCloseParachuteButton() {
  SetShown(Open_parasuit, false);
  SetShown(Close_parasuit, true);
}

void PlayerController::DefaultBehaviour() {
  SetShown(m_Joystick, false);
  ShowGauges(false);
  SetShown(Gas, false);
}

void PlayerController::RampBehaviour() {
  SetShown(m_Joystick, false);
  SetShown(Gas, true);
  ShowGauges(true);
  auto& input = m_CarController->input;
  input.throttle = static_cast<float>(m_GasButtonvalue);
  input.handbrake = static_cast<float>(m_HandbrakeButtonvalue);
  // Steering on the ramp is a quarter as strong as the factor of 2 used on the ground.
  input.steering = 0.5f * H();
}

void PlayerController::FlyBehaviour() {
  OrbitChaseCamera();
  ShowGauges(false);
  SetShown(m_Joystick, IsParachuteOpen);
  SetShown(Gas, false);
  m_HandbrakeButtonvalue = 0;
  // Without the parachute the car gets no angle limits, torque or glide from here.
  if (!IsParachuteOpen) return;

  sky::Rigidbody& body = *m_Rigidbody;
  const sky::Vec3 e = Object().EulerAngles();
  // Holds the tilt within the clamp angles by setting the rotation directly; the torque below only
  // steers inside that range.
  body.SetRotation(
      sky::Math::FromEuler({ClampAngle(e.x, -clampX, clampX), ClampAngle(e.y, -clampY, clampY),
                            ClampAngle(e.z, -clampZ, clampZ)}));

  const float h = H(), v = V();
  // These angles were read before the clamp above, so the limits see how far the car had really
  // turned, not the corrected rotation.
  const CarRules::FlightInputs in = CarRules::LimitFlightInputs(
      WrapAngle(e.x), WrapAngle(e.y), WrapAngle(e.z), h, v, clampX, clampY, clampZ);
  if (in.stopSpin) body.SetAngularVelocity({0, 0, 0});
  body.AddTorque({in.pitch, in.yaw, in.roll}, sky::ForceMode::Acceleration);

  body.AddForce(
      CarRules::GlideForce(Object().Forward(), Object().Up(), m_FallSpeed, flyForceFloat, V()),
      sky::ForceMode::VelocityChange);
}

void PlayerController::GroundBehaviour() {
  OrbitChaseCamera();
  ShowGauges(false);
  SetShown(m_Joystick, true);
  SetShown(Gas, false);
  SetShown(ParachuteObj.Get(), false);
  sky::CarController& car = *m_CarController;
  sky::Rigidbody& body = *m_Rigidbody;
  car.input.steering = 2 * H();
  body.AddTorque({0, H(), 0}, sky::ForceMode::Acceleration);
  car.fuelInput = 0;
  car.engineRunning = false;
  car.input.throttle = static_cast<float>(m_GasButtonvalue);
  car.input.handbrake = static_cast<float>(m_HandbrakeButtonvalue);
  // Replaces the drag left from the flight: 10 under an open parachute, 0.01 after closing it.
  // Without this a landed car would keep either value.
  body.SetDrag(0.25f);
  body.SetAngularDrag(0.1f);
  car.input.steering = 2 * H();
  const float v = V();
  // The stick decides the handbrake on the ground: pulled back to -0.5 with breakFloat 1 it gives
  // 0.5, while centred or forward gives 0.
  car.input.handbrake = v < 0 ? -v * breakFloat : 0.0f;
}

void PlayerController::CarStopAtScoreBoard() {
  if (State != CarState::Ground) return;
  sky::RaycastHit hit;
  const CarRules::RayReading ray = CastDown(&hit);
  if (!ray.hit) return;
  if (ray.tag == "ScoreObj") {
    ScoreObj* tile = hit.object ? hit.object->GetComponent<ScoreObj>() : nullptr;
    if (Score && tile) Score->text = std::to_string(tile->scoreInt);
    // A tile marked isKinematicObj still shows its score but does not start the freeze. The call
    // repeats on each tick over a tile, and isFirstTime lets only the first through.
    if (tile && !tile->isKinematicObj) CarKinematicCo();
  } else {
    if (Score) Score->text = "0";
    // Off the tile the car must be free to move, and the routine is stopped so that a pending wait
    // cannot freeze it later.
    m_Rigidbody->SetKinematic(false);
    KinematicCo.Stop();
  }
}

void PlayerController::CarKinematicCo() {
  if (isFirstTime) return;  // a later start ends at once
  KinematicCo = sky::Engine::Current().System<sky::RoutineSystem>().Start(*this, FreezeSequence());
}

sky::Routine PlayerController::FreezeSequence() {
  // Set before the first wait, so calls on the following ticks return early. It is not cleared
  // when the routine is stopped.
  isFirstTime = true;
  // The car rolls on for 1 s, is held for 2 s and is then released, 3 s after the start. The body
  // is checked again after each wait because it may have gone meanwhile.
  co_await sky::Wait(1.0f);
  if (m_Rigidbody) {
    m_Rigidbody->SetKinematic(true);
    ++freezeCount;
  }
  co_await sky::Wait(2.0f);
  if (m_Rigidbody) m_Rigidbody->SetKinematic(false);
}

void PlayerController::OpenParachute() {
  IsParachuteOpen = true;
  if (m_Rigidbody) {
    m_Rigidbody->SetDrag(10);
    m_Rigidbody->SetAngularDrag(0.75f);
  }
  // Makes the car count as flying at once; the next physics tick passes this state to DetectState,
  // which may change it.
  State = CarState::Fly;
  SetShown(ParachuteObj.Get(), true);
}

void PlayerController::CloseParachute() {
  IsParachuteOpen = false;
  SetShown(ParachuteObj.Get(), false);
  // The engine stops one second after closing, through a Ref because the car may be destroyed
  // within that second.
  sky::Tweens::DelayedCall(1.0f, [self = sky::Ref<PlayerController>(this)] {
    if (self) self->InvokeKillEngine();
  });
  if (m_Rigidbody) {
    m_Rigidbody->SetDrag(0.01f);
    m_Rigidbody->SetAngularDrag(0.01f);
  }
}

void PlayerController::InvokeKillEngine() {
  if (!m_CarController) return;
  m_CarController->fuelInput = 0;
  m_CarController->engineRunning = false;
}

void PlayerController::ChangeCameraAngleButtonClick() {
  cameraAngleCountInt =
      CarRules::NextCameraIndex(cameraAngleCountInt, static_cast<int>(allCameraAngles.size()));
  // Ends a zoom still running, so two tweens never drive the same camera distance.
  canZoomTween.Kill(false);
  // Guards the indexing below, which needs at least one entry.
  if (allCameraAngles.empty()) return;
  sky::ChaseCamera& chase = sky::ChaseCamera::Instance();
  sky::Ref<sky::ChaseCamera> target(&chase);
  // Reads the live distance, so a zoom that interrupts another goes on from where the camera
  // stands.
  canZoomTween = sky::Tweens::To([target] { return target ? target->thirdPersonDistance : 0.0f; },
                                 [target](float d) {
                                   if (target) target->thirdPersonDistance = d;
                                 },
                                 static_cast<float>(allCameraAngles[cameraAngleCountInt]), 0.5f)
                     .SetEase(sky::Ease::OutQuad)
                     .SetTarget(chase);
}

void PlayerController::OnButtonClick(std::string button) {
  // The text must match one of these strings exactly, "Realod" included; any other does nothing.
  if (button == "Realod")
    sky::Engine::Current().LoadScene("Main");
  else if (button == "Close_PR")
    CloseParachute();
  else if (button == "Open_PR")
    OpenParachute();
  else if (button == "Change_Camera")
    ChangeCameraAngleButtonClick();
}

// Undoes the hiding of the button canvas done on the first tick.
void PlayerController::StartButtonClick() {
  SetShown(startScreen.Get(), false);
  SetShown(buttonCanvasObj.Get(), true);
}

// Lists the references, tuning values and button methods; run state such as State, IsParachuteOpen
// and freezeCount stays out.
SKY_FIELDS(PlayerController, field("Gas", &PlayerController::Gas),
           field("Open_parasuit", &PlayerController::Open_parasuit),
           field("Close_parasuit", &PlayerController::Close_parasuit),
           field("m_Joystick", &PlayerController::m_Joystick),
           field("m_Rigidbody", &PlayerController::m_Rigidbody),
           field("m_CarController", &PlayerController::m_CarController),
           field("ParachuteObj", &PlayerController::ParachuteObj),
           field("Score", &PlayerController::Score),
           field("m_FallSpeed", &PlayerController::m_FallSpeed),
           field("flyForceFloat", &PlayerController::flyForceFloat),
           field("clampX", &PlayerController::clampX), field("clampY", &PlayerController::clampY),
           field("clampZ", &PlayerController::clampZ),
           field("breakFloat", &PlayerController::breakFloat),
           field("rayDistance", &PlayerController::rayDistance),
           field("groundContainer", &PlayerController::groundContainer),
           field("minDistanceBetweenTarget", &PlayerController::minDistanceBetweenTarget),
           field("changeVelocityMulti", &PlayerController::changeVelocityMulti),
           field("allPerasuitMat", &PlayerController::allPerasuitMat),
           field("allCameraAngles", &PlayerController::allCameraAngles),
           field("buttonCanvasObj", &PlayerController::buttonCanvasObj),
           field("startScreen", &PlayerController::startScreen),
           method("OnButtonClick", &PlayerController::OnButtonClick),
           method("StartButtonClick", &PlayerController::StartButtonClick),
           method("OpenParachute", &PlayerController::OpenParachute),
           method("CloseParachute", &PlayerController::CloseParachute),
           method("ChangeCameraAngleButtonClick", &PlayerController::ChangeCameraAngleButtonClick));
