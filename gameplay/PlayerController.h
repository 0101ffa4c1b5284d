#pragma once
// The player's car: tells ramp, flight and ground apart on every physics tick, feeds the car
// its inputs, flies it under the parachute and, after landing, shows the tile's score.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "gameplay/CarState.h"

class PlayerController : public sky::Component {
 public:
  CarState State = CarState::Default;

  static PlayerController* Instance() { return s_Instance.Get(); }
  void OnCreate() override;

 private:
  static inline sky::Ref<PlayerController> s_Instance;
};
