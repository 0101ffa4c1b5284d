#pragma once
// Opens one screen through the menu manager before the scene's first frame, so the launch
// screen is entered in the open list like any other rather than authored visible.
#include <string>

#include "engine/core/Component.h"

class OpenScreenOnStart : public sky::Component {
 public:
  // The registry key of the screen, e.g. "Screen_Welcome"; empty opens nothing.
  std::string m_ScreenName;

  void OnFirstTick() override;
};
