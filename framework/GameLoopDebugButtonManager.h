#pragma once
// The game-loop debug panel: a switch button that shows and hides the row of step buttons and a
// hide button that removes the panel for the rest of the run. Shown only while the level is
// idle or playing, in debug mode, with the configuration's game-loop buttons switched on.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

class GameLoopDebugButtonManager : public sky::Component {
 public:
  sky::Ref<sky::Button> SwitchButtonsState;
  sky::Ref<sky::Button> HideButton;
  sky::Ref<sky::Label> SwitchButtonsStateText;
  sky::Ref<sky::SceneObject> ButtonsParent;
  bool m_ShowButtons = false;

  void SetButtonsState(bool i_State) { m_ShowButtons = i_State; }
  void OnEnable() override;
  void OnDisable() override;
  void OnTick() override;
};
