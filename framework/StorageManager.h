#pragma once
// The game's storage manager (the component the scene carries), adding its own values.
#include "framework/StorageManagerBase.h"

class StorageManager : public StorageManagerBase {
 public:
  // No code of this game uses it.
  int ExtendedVariableNonPersistent = 0;

  int GetExtendedVariablePersistent() const;
  void SetExtendedVariablePersistent(int value);
  // Levels completed in a row; cleared by a final failure.
  int GetVertualCurentLevel() const;
  void SetVertualCurentLevel(int value);
  // The level-completed +1, as one update of the store (held at the largest int).
  void StepVertualCurentLevel();
};
