/*
 * While enabled, this component listens for its button going down and passes the chosen step to
 * the game manager, which decides whether to run it.
 */
#include "framework/GameLoopDebugButton.h"

#include "engine/assets/EnumNames.h"
#include "engine/assets/Fields.h"
#include "framework/GameManager.h"

SKY_REGISTER_COMPONENT(GameLoopDebugButton);
SKY_FIELDS(GameLoopDebugButton, field("m_Type", &GameLoopDebugButton::m_Type),
           field("m_Button", &GameLoopDebugButton::m_Button),
           method("Click", &GameLoopDebugButton::Click), designStep(&GameLoopDebugButton::SetRefs));

void GameLoopDebugButton::SetRefs() {
  m_Button = Object().GetComponent<ExtendedButton>();
  if (const std::string* name = sky::EnumNames<eGameLoopDebugType>::NameOf(m_Type))
    Object().SetName(*name);
}

void GameLoopDebugButton::Click() {
  if (GameManager* manager = GameManager::Instance()) manager->SimulateGameLoop(m_Type);
}

void GameLoopDebugButton::OnEnable() {
  if (!m_Button) return;
  // The button that took the listener is remembered apart from m_Button, so OnDisable removes the
  // connection from that same button even if m_Button was reassigned meanwhile.
  m_Subscribed = m_Button;
  m_Connection = m_Button->onDown.Add([this] { Click(); });
}

void GameLoopDebugButton::OnDisable() {
  if (ExtendedButton* button = m_Subscribed.Get()) button->onDown.Remove(m_Connection);
  m_Subscribed = nullptr;
}
