#pragma once
// The in-game dashboard: engine speed, road speed and gear as text, warning lamps for engine
// heat, fuel and engine speed, the turn indicators, and its group of gauges shown or hidden by
// display type. Figures come from the vehicle package's dashboard inputs on this object and
// from the active player vehicle.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/vehicle/DashboardInputs.h"
#include "engine/vehicle/VehicleSettings.h"

class UI_Displayer : public sky::Component {
 public:
  enum class DisplayType : std::int32_t {
    Full = 0,
    Customization = 1,
    TopButtonsOnly = 2,
    Off = 3
  };

  static constexpr sky::Color kWarningLit{1, 0, 0, 1};
  static constexpr sky::Color kWarningDark{0.1f, 0, 0, 1};
  static constexpr sky::Color kIndicatorLit{1, 0.5f, 0, 1};
  static constexpr sky::Color kIndicatorDark{0.5f, 0.25f, 0, 1};

  static inline sky::Ref<UI_Displayer> Instance;

  DisplayType displayType = DisplayType::Full;
  sky::Ref<sky::SceneObject> gauges;
  sky::Ref<sky::Label> RPMLabel;
  sky::Ref<sky::Label> KMHLabel;
  sky::Ref<sky::Label> GearLabel;
  sky::Ref<sky::Image> leftIndicator;
  sky::Ref<sky::Image> rightIndicator;
  sky::Ref<sky::Image> heatIndicator;
  sky::Ref<sky::Image> fuelIndicator;
  sky::Ref<sky::Image> rpmIndicator;

  sky::Ref<sky::DashboardInputs> inputs;

  void SetDisplayType(DisplayType type) { displayType = type; }

  void OnCreate() override;
  void OnTick() override;
  void OnAfterTick() override;

 private:
  sky::VehicleSettings& Settings();

  sky::Ref<sky::VehicleSettings> settings_;
};
