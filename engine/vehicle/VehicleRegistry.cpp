/*
 * Looks up the record of the player's car, either in a given engine or in the current one.
 */
#include "engine/vehicle/VehicleRegistry.h"

#include "engine/core/Engine.h"
#include "engine/vehicle/CarController.h"

namespace sky {

VehicleRegistry& VehicleRegistry::Of(Engine& engine) {
  return engine.System<VehicleRegistry>();
}

// With no current engine, no registry in it or no active car the result is null, so callers must
// check it.
CarController* VehicleRegistry::ActivePlayer() {
  if (!Engine::HasCurrent()) return nullptr;
  VehicleRegistry* registry = Engine::Current().FindSystem<VehicleRegistry>();
  return registry ? registry->Active() : nullptr;
}

}  // namespace sky
