/*
 * Combines the stored debug switches with the build type, and acts on them at start-up and on
 * change.
 */
#include "framework/DebugVariablesEditorBase.h"

#include "engine/core/Engine.h"
#include "framework/GameManager.h"

bool DebugVariablesEditorBase::GetDebugMode() const {
  return sky::Engine::IsDevelopmentBuild() && m_DebugMode;
}

void DebugVariablesEditorBase::InitOnGameManagerAwakeEvent() {
  // Each tool tests its own switch, so either can be placed without the other.
  if (GetDebugMode() && m_ShowFPSCounter) FPSCounterTemplate.Instantiate();
  if (GetDebugMode() && m_ShowGameLoopButtons) GameLoopButtonsTemplate.Instantiate();
}

void DebugVariablesEditorBase::OnEmulateLowFPSChange() {
  if (GetDebugMode() && m_EmulateLowFPS) return;
  GameManager::Instance()->SetDefaultFPS();
}
