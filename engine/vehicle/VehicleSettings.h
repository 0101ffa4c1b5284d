#pragma once
// The vehicle package's settings asset (Resources/VehicleSettings): project-wide choices such
// as the unit that dashboards show road speed in.
#include <cstdint>

#include "engine/assets/ResourceStore.h"

namespace sky {

enum class SpeedUnit : std::uint8_t { Kmh, Mph };

class VehicleSettings : public Asset {
 public:
  static constexpr const char* kPath = "VehicleSettings";
  // The store's settings; built with defaults and kept in the store when none is provided.
  static VehicleSettings& Get();

  SpeedUnit speedUnit = SpeedUnit::Kmh;
};

}  // namespace sky
