#include "engine/vehicle/VehicleSettings.h"

namespace sky {

VehicleSettings& VehicleSettings::Get() {
  ResourceStore& store = ResourceStore::Get();
  if (auto* found = store.Load<VehicleSettings>(kPath)) return *found;
  return static_cast<VehicleSettings&>(store.Add(kPath, std::make_unique<VehicleSettings>()));
}

}  // namespace sky
