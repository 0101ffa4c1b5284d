#pragma once
// Which car is the player's, per engine: dashboards and the chase camera read it.
#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"

namespace sky {

class CarController;
class Engine;

class VehicleRegistry : public FrameSystem {
 public:
  static VehicleRegistry& Of(Engine& engine);
  // The current engine's active player vehicle, or nullptr.
  static CarController* ActivePlayer();

  CarController* Active() const { return active_.Get(); }
  void SetActive(CarController* vehicle) { active_ = vehicle; }

 private:
  Ref<CarController> active_;
};

}  // namespace sky
