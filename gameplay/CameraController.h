#pragma once
// The game's follow camera: moves after `player` on frame and physics ticks and, once the car
// has left the ramp, turns with it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class CameraController : public sky::Component {
 public:
  sky::Ref<sky::SceneObject> player;
  sky::Vec3 offset{0, 0, 0};
  float m_speed = 10;
  float rotatespeed = 0.1f;

  sky::Quat offsetRotation = sky::Math::kIdentity;
  sky::Vec3 refPos{0, 0, 0};

  static CameraController* Instance() { return s_Instance.Get(); }

  void OnCreate() override;
  void OnFirstTick() override;
  void OnTick() override;
  void OnPhysicsTick() override;

 private:
  static inline sky::Ref<CameraController> s_Instance;
};
