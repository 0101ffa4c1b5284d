/*
 * Connects the press and release events of the input surface to the InputManager while the
 * component is enabled, and disconnects them when it is disabled.
 */
#include "ui/HUDManager.h"

#include "engine/assets/Fields.h"
#include "engine/core/Log.h"
#include "ui/InputManager.h"
#include "util/ExtensionMethods.h"

SKY_REGISTER_COMPONENT(HUDManager);
SKY_FIELDS(HUDManager, field("DontDestroyLoad", &HUDManager::DontDestroyLoad),
           field("m_IsSingletonLogsEnabled", &HUDManager::m_IsSingletonLogsEnabled),
           field("m_InputButton", &HUDManager::m_InputButton), designStep(&HUDManager::SetRefs));

void HUDManager::OnEnable() {
  if (!m_InputButton) {
    sky::Log::Error("HUDManager '" + Object().Name() + "' has no input surface");
    return;
  }
  m_InputButton->OnDownEvent.Add(this, &HUDManager::InputDown);
  // Without this a lifted finger would leave the drag following the pointer.
  m_InputButton->OnUpEvent.Add(this, &HUDManager::InputUp);
}

void HUDManager::OnDisable() {
  // Runs ahead of the early return, so that the singleton's own handling happens even without an
  // input surface.
  Singleton<HUDManager>::OnDisable();
  if (!m_InputButton) return;
  m_InputButton->OnDownEvent.Remove(this, &HUDManager::InputDown);
  m_InputButton->OnUpEvent.Remove(this, &HUDManager::InputUp);
}

void HUDManager::InputDown(const sky::PointerEvent&) {
  InputManager::Instance()->InputDown();
}

void HUDManager::InputUp(const sky::PointerEvent&) {
  InputManager* input = InputManager::Instance();
  // Clearing the flag stops OnTick from measuring further, and the reset then zeroes both drags,
  // so no movement is left over once the finger is up.
  input->m_IsInputDown = false;
  input->ResetValues();
}

void HUDManager::SetRefs() {
  m_InputButton = ExtensionMethods::FindDeepChild<ExtendedButton>(&Object(), "Input");
}
