#include "gameplay/PauseController.h"

#include "engine/assets/Fields.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/PlatformSystem.h"
#include "framework/GameManager.h"

SKY_REGISTER_COMPONENT(PauseController);
SKY_FIELDS(PauseController, field("m_PauseOverlay", &PauseController::m_PauseOverlay),
           method("Pause", &PauseController::Pause), method("Resume", &PauseController::Resume));

void PauseController::OnEnable() {
  GameManagerBase::OnGamePause.Add(this, &PauseController::OnGamePause);
  GameManagerBase::OnGameUnPause.Add(this, &PauseController::OnGameUnPause);
  m_FocusConnection = Object().Owner().System<sky::PlatformSystem>().OnFocusChanged.Add(
      [this](bool focused) { OnFocusChanged(focused); });
}

void PauseController::OnDisable() {
  GameManagerBase::OnGamePause.Remove(this, &PauseController::OnGamePause);
  GameManagerBase::OnGameUnPause.Remove(this, &PauseController::OnGameUnPause);
  Object().Owner().System<sky::PlatformSystem>().OnFocusChanged.Remove(m_FocusConnection);
  // Never leave the game frozen behind a pause that can no longer be resumed.
  if (m_Paused) sky::Time::SetTimeScale(m_TimeScaleBefore);
  m_Paused = false;
}

// Only a level in play pauses; elsewhere (menus, level end) there is nothing to hold.
void PauseController::Pause() {
  GameManager* flow = GameManager::Instance();
  if (flow && flow->GameState == eGameState::Playing) flow->PauseGame();
}

void PauseController::Resume() {
  GameManager* flow = GameManager::Instance();
  if (m_Paused && flow) flow->UnPauseGame();
}

// PauseGame raises its event in every state; only a level that became Paused is held.
void PauseController::OnGamePause() {
  if (m_Paused || GameManager::Instance()->GameState != eGameState::Paused) return;
  m_Paused = true;
  m_TimeScaleBefore = sky::Time::TimeScale();
  sky::Time::SetTimeScale(0);
  if (m_PauseOverlay) m_PauseOverlay->SetActive(true);
}

void PauseController::OnGameUnPause() {
  if (!m_Paused || GameManager::Instance()->GameState == eGameState::Paused) return;
  m_Paused = false;
  sky::Time::SetTimeScale(m_TimeScaleBefore);
  if (m_PauseOverlay) m_PauseOverlay->SetActive(false);
}

void PauseController::OnFocusChanged(bool focused) {
  if (!focused) Pause();
}
