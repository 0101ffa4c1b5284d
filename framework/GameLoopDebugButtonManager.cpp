/*
 * Each tick works out from the game state and the configuration whether the debug panel may show,
 * then switches the two buttons and the row of step buttons to match. The click handlers only
 * write flags and leave the showing and hiding to the tick.
 */
#include "framework/GameLoopDebugButtonManager.h"

#include "engine/assets/Fields.h"
#include "engine/core/SceneObject.h"
#include "framework/GameConfig.h"
#include "framework/GameManager.h"

SKY_REGISTER_COMPONENT(GameLoopDebugButtonManager);
SKY_FIELDS(GameLoopDebugButtonManager,
           field("SwitchButtonsState", &GameLoopDebugButtonManager::SwitchButtonsState),
           field("HideButton", &GameLoopDebugButtonManager::HideButton),
           field("SwitchButtonsStateText", &GameLoopDebugButtonManager::SwitchButtonsStateText),
           field("ButtonsParent", &GameLoopDebugButtonManager::ButtonsParent),
           field("m_ShowButtons", &GameLoopDebugButtonManager::m_ShowButtons));

void GameLoopDebugButtonManager::OnEnable() {
  if (SwitchButtonsState)
    SwitchButtonsState->OnClick.Add([this] { m_ShowButtons = !m_ShowButtons; });
  if (HideButton)
    HideButton->OnClick.Add([] {
      if (GameConfig* config = GameConfig::Instance()) config->Debug.m_ShowGameLoopButtons = false;
    });
}

void GameLoopDebugButtonManager::OnDisable() {
  if (SwitchButtonsState) SwitchButtonsState->OnClick.RemoveAllListeners();
  if (HideButton) HideButton->OnClick.RemoveAllListeners();
}

void GameLoopDebugButtonManager::OnTick() {
  GameConfig* config = GameConfig::Instance();
  GameManager* manager = GameManager::Instance();
  const bool playingOrIdle = manager && (manager->GameState == eGameState::Playing ||
                                         manager->GameState == eGameState::Idle);
  // A missing manager or configuration gives false, so the panel stays hidden instead of the tick
  // failing.
  const bool visible = playingOrIdle && config && config->Debug.GetShowGameLoopButtons();
  if (SwitchButtonsState) SwitchButtonsState->Object().SetActive(visible);
  if (HideButton) HideButton->Object().SetActive(visible);
  // The row needs both conditions, while the two buttons need only the first. m_ShowButtons is
  // kept while the panel is hidden, so the row comes back as it was left.
  if (ButtonsParent) ButtonsParent->SetActive(visible && m_ShowButtons);
}
