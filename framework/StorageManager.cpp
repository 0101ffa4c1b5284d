#include "framework/StorageManager.h"

#include "framework/ExecutionOrder.h"

// Storage runs first within every moment; the number is registered per class, so the concrete
// class carries it too.
SKY_REGISTER_COMPONENT_ORDERED(StorageManager, eExecutionOrder::StorageManager);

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
