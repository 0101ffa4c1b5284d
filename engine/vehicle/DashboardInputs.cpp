/*
 * Copies the active player car's figures, except heat and fuel, into the component's own fields;
 * the car writes them in physics steps, so a frame shows the latest one.
 */
#include "engine/vehicle/DashboardInputs.h"

#include "engine/assets/Fields.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/vehicle/VehicleRegistry.h"

namespace sky {

void DashboardInputs::OnTick() {
  CarController* car = VehicleRegistry::ActivePlayer();
  if (!car) return;
  const CarFigures& f = car->figures;
  engineRpm = f.engineRpm;
  speedKmh = f.speedKmh;
  gear = f.gear;
  direction = f.direction;
  neutral = f.neutral;
  changingGear = f.changingGear;
  indicator = f.indicator;
}

SKY_REGISTER_COMPONENT(DashboardInputs);
SKY_FIELDS(DashboardInputs);

}  // namespace sky
