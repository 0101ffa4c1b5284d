#pragma once
// The figures a dashboard shows, on the dashboard's own object: copied from the active player
// vehicle on each frame tick, and left as they are while there is none.
#include "engine/core/Component.h"
#include "engine/vehicle/CarController.h"

namespace sky {

class DashboardInputs : public Component {
 public:
  float engineRpm = 0;
  float speedKmh = 0;
  int gear = 0;
  int direction = 1;
  bool neutral = true;
  bool changingGear = false;
  IndicatorState indicator = IndicatorState::Off;

  void OnTick() override;
};

}  // namespace sky
