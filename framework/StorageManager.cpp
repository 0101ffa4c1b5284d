#include "framework/StorageManager.h"

#include "engine/assets/Fields.h"
#include "framework/ExecutionOrder.h"

// Storage runs first within every moment; the number is registered per class, so the concrete
// class carries it too.
SKY_REGISTER_COMPONENT_ORDERED(StorageManager, eExecutionOrder::StorageManager);
SKY_FIELDS(StorageManager, inherit<StorageManagerBase>());

int StorageManager::GetExtendedVariablePersistent() const {
  return GetStoredInt("ExtendedVariablePersistent", 0);
}
void StorageManager::SetExtendedVariablePersistent(int value) {
  SetStoredInt("ExtendedVariablePersistent", value);
}

int StorageManager::GetVertualCurentLevel() const {
  return GetStoredInt("VertualCurentLevel", 0);
}
void StorageManager::SetVertualCurentLevel(int value) {
  SetStoredInt("VertualCurentLevel", value);
}

void StorageManager::StepVertualCurentLevel() {
  StepStoredInt("VertualCurentLevel", 0);
}
