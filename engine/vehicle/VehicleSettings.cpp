/*
 * Supplies the one shared settings object and declares the names its file uses.
 */
#include "engine/vehicle/VehicleSettings.h"

#include "engine/assets/EnumNames.h"
#include "engine/assets/Fields.h"

namespace sky {

VehicleSettings& VehicleSettings::Get() {
  ResourceStore& store = ResourceStore::Get();
  if (auto* found = store.Load<VehicleSettings>(kPath)) return *found;
  // Storing the default lets later calls find this same object. The cast holds because the asset
  // added is the VehicleSettings just made.
  return static_cast<VehicleSettings&>(store.Add(kPath, std::make_unique<VehicleSettings>()));
}

SKY_ENUM_NAMES(SpeedUnit, {"Kmh", SpeedUnit::Kmh}, {"Mph", SpeedUnit::Mph});
SKY_FIELDS(VehicleSettings, field("speedUnit", &VehicleSettings::speedUnit));

}  // namespace sky
