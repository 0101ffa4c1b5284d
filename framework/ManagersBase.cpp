/*
 * Holds the references through which other code reaches the main managers from one place. Reset
 * fills them as a design step, so at run time the hub relies on what was stored with the scene.
 * The Simulate operations only forward a step to the game manager, whose debug-mode check decides
 * whether it runs.
 */
#include "framework/ManagersBase.h"

#include "engine/assets/Fields.h"
#include "engine/core/Engine.h"
#include "framework/GameManager.h"
#include "framework/HapticManager.h"
#include "framework/Managers.h"
#include "framework/StorageManager.h"

SKY_REGISTER_COMPONENT(ManagersBase);
SKY_REGISTER_COMPONENT(Managers);
SKY_FIELDS(ManagersBase, field("DontDestroyLoad", &ManagersBase::DontDestroyLoad),
           field("m_IsSingletonLogsEnabled", &ManagersBase::m_IsSingletonLogsEnabled),
           field("IsHapticEnabled", &ManagersBase::IsHapticEnabled),
           field("Storage", &ManagersBase::Storage),
           field("GameManager", &ManagersBase::GameManager),
           field("HapticManager", &ManagersBase::HapticManager),
           field("DummyReferences", &ManagersBase::DummyReferences),
           method("ReloadScene", &ManagersBase::ReloadScene),
           method("SimulateLevelCompleted", &ManagersBase::SimulateLevelCompleted),
           method("SimulateLevelFailed", &ManagersBase::SimulateLevelFailed),
           method("SimulateLevelFailedWithRevive", &ManagersBase::SimulateLevelFailedWithRevive),
           designStep(&ManagersBase::Reset));
SKY_FIELDS(Managers, inherit<ManagersBase>());

void ManagersBase::OnAwakeEvent() {
  Singleton::OnAwakeEvent();
}

void ManagersBase::Reset() {
  sky::SceneObject& self = Object();
  // A reference that is already set is kept, and a search that finds nothing leaves it empty. For
  // storage the game manager then falls back to the singleton.
  if (!Storage) Storage = self.GetComponentInChildren<StorageManager>();
  // The leading :: picks the global class, because inside this class the plain name means the
  // member.
  if (!GameManager) GameManager = self.GetComponentInChildren<::GameManager>();
  if (!HapticManager) HapticManager = self.GetComponentInChildren<::HapticManager>();
}

void ManagersBase::ReloadScene() {
  sky::Engine& engine = Object().Owner();
  engine.LoadScene(engine.ActiveSceneName());
}

void ManagersBase::SimulateLevelCompleted() {
  ::GameManager::Instance()->SimulateGameLoop(eGameLoopDebugType::Complete);
}

void ManagersBase::SimulateLevelFailed() {
  ::GameManager::Instance()->SimulateGameLoop(eGameLoopDebugType::Failed);
}

// Forwards like its two siblings, so the testing panel can reach the revive path too.
void ManagersBase::SimulateLevelFailedWithRevive() {
  ::GameManager::Instance()->SimulateGameLoop(eGameLoopDebugType::FailedWithRevive);
}
