#pragma once
// The managers hub: references to the storage, game-flow and haptic managers, the switch that
// allows haptic feedback at all, and a few whole-game operations.
#include <vector>

#include "engine/assets/ResourceStore.h"
#include "engine/core/Ref.h"
#include "framework/Singleton.h"

class Managers;
class StorageManager;
class GameManager;
class HapticManager;

class ManagersBase : public Singleton<Managers> {
 public:
  // Designer-set master switch of haptic feedback.
  bool IsHapticEnabled = false;
  sky::Ref<StorageManager> Storage;
  sky::Ref<::GameManager> GameManager;
  sky::Ref<::HapticManager> HapticManager;
  // No code reads it.
  std::vector<sky::Ref<sky::Asset>> DummyReferences;

  void OnAwakeEvent() override;
  // Design-time: fills each empty reference from this object or its active descendants.
  virtual void Reset();

  // Loads the active scene again.
  void ReloadScene();
  void SimulateLevelCompleted();
  void SimulateLevelFailed();
  void SimulateLevelFailedWithRevive();
};
