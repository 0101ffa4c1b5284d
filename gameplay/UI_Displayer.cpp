/*
 * Refreshes the dashboard in two passes per frame: OnTick shows or hides the gauge group, and
 * OnAfterTick writes the texts and lamp colours. Texts and turn indicators read the
 * DashboardInputs found in OnCreate, while the warning lamps read the active player vehicle
 * directly. With no active vehicle the last texts and colours stay as they were.
 */
#include "gameplay/UI_Displayer.h"

#include <cmath>
#include <string>

#include "engine/assets/EnumNames.h"
#include "engine/assets/Fields.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/VehicleRegistry.h"

namespace {

// The "0" pattern: no decimals, halves away from zero.
std::string Whole(float value) {
  return std::to_string(std::lround(value));
}

void Light(const sky::Ref<sky::Image>& lamp, bool lit) {
  if (lamp) lamp->color = lit ? UI_Displayer::kWarningLit : UI_Displayer::kWarningDark;
}

// Takes a plain reference, unlike Light, because the caller has already checked that both
// indicators are set.
void Indicate(sky::Image& lamp, bool lit) {
  lamp.color = lit ? UI_Displayer::kIndicatorLit : UI_Displayer::kIndicatorDark;
}

}  // namespace

void UI_Displayer::OnCreate() {
  Instance = this;
  inputs = Object().GetComponent<sky::DashboardInputs>();
  // Without inputs there is nothing to display, so the component switches itself off.
  if (!inputs) SetEnabled(false);
}

void UI_Displayer::OnTick() {
  if (!gauges) return;
  // Full is the one type that shows the gauges; the other three hide them. The active state is
  // tested first so that SetActive is called just when the state differs.
  if (displayType == DisplayType::Full) {
    if (!gauges->IsActiveInHierarchy()) gauges->SetActive(true);
  } else if (gauges->IsActiveInHierarchy()) {
    gauges->SetActive(false);
  }
}

sky::VehicleSettings& UI_Displayer::Settings() {
  // Looked up when the reference is empty, then reused on later frames.
  if (!settings_) settings_ = &sky::VehicleSettings::Get();
  return *settings_;
}

void UI_Displayer::OnAfterTick() {
  sky::CarController* vehicle = sky::VehicleRegistry::ActivePlayer();
  if (!vehicle || !inputs) return;
  const sky::DashboardInputs& in = *inputs;

  if (RPMLabel) RPMLabel->text = Whole(in.engineRpm);
  if (KMHLabel) {
    // The unit is read every frame, so a changed setting shows at once. 100 km/h reads 62 in the
    // MPH branch.
    if (Settings().speedUnit == sky::SpeedUnit::Mph)
      KMHLabel->text = Whole(in.speedKmh * 0.62f) + "\nMPH";
    else
      KMHLabel->text = Whole(in.speedKmh) + "\nKMH";
  }
  if (GearLabel) {
    // Neutral and a gear change win over direction, so N shows during each shift. Gears count from
    // zero: gear 0 in direction 1 shows 1.
    if (in.neutral || in.changingGear)
      GearLabel->text = "N";
    else if (in.direction == 1)
      GearLabel->text = Whole(static_cast<float>(in.gear + 1));
    else
      GearLabel->text = "R";
  }

  const sky::CarFigures& car = vehicle->figures;
  Light(heatIndicator, car.engineHeat >= 100);
  Light(fuelIndicator, car.fuel < 10);
  // The lamp lights 500 short of the maximum: with maxEngineRpm 7000 it comes on at 6500.
  Light(rpmIndicator, car.engineRpm >= vehicle->maxEngineRpm - 500);

  // The indicators work as a pair: if either is missing, neither is coloured. State All lights
  // both.
  if (leftIndicator && rightIndicator) {
    const sky::IndicatorState state = in.indicator;
    Indicate(*leftIndicator,
             state == sky::IndicatorState::Left || state == sky::IndicatorState::All);
    Indicate(*rightIndicator,
             state == sky::IndicatorState::Right || state == sky::IndicatorState::All);
  }
}

SKY_REGISTER_COMPONENT(UI_Displayer);

using DisplayType = UI_Displayer::DisplayType;
SKY_ENUM_NAMES(DisplayType, {"Full", DisplayType::Full},
               {"Customization", DisplayType::Customization},
               {"TopButtonsOnly", DisplayType::TopButtonsOnly}, {"Off", DisplayType::Off});
SKY_FIELDS(UI_Displayer, field("displayType", &UI_Displayer::displayType),
           field("gauges", &UI_Displayer::gauges), field("RPMLabel", &UI_Displayer::RPMLabel),
           field("KMHLabel", &UI_Displayer::KMHLabel), field("GearLabel", &UI_Displayer::GearLabel),
           field("leftIndicator", &UI_Displayer::leftIndicator),
           field("rightIndicator", &UI_Displayer::rightIndicator),
           field("heatIndicator", &UI_Displayer::heatIndicator),
           field("fuelIndicator", &UI_Displayer::fuelIndicator),
           field("rpmIndicator", &UI_Displayer::rpmIndicator));
