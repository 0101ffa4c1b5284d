#pragma once
// A debug panel button that runs one step of the level cycle when the finger goes down.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/ExtendedButton.h"
#include "framework/GameState.h"

class GameLoopDebugButton : public sky::Component {
 public:
  eGameLoopDebugType m_Type = eGameLoopDebugType::Complete;
  sky::Ref<ExtendedButton> m_Button;

  // Design time: the button on this object, and the object named after the step.
  void SetRefs();
  void Click();
  void OnEnable() override;
  void OnDisable() override;

 private:
  sky::Connection m_Connection = 0;
  sky::Ref<ExtendedButton> m_Subscribed;
};
