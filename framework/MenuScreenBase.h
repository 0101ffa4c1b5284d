#pragma once
// Base of every screen: a user-interface panel on its own scene object, opened and closed
// through a fixed chain of steps that reports the start and end of each to the menu manager.
// A screen that animates overrides OpenAnim / CloseAnim and calls the end step when done.
#include <string>

#include "engine/core/Component.h"

class MenuScreenBase : public sky::Component {
 public:
  // Designer-set: after a game reset the screen is hidden when true, shown when false.
  bool HideOnReset = true;

  // Screens that override these call the base first.
  void OnCreate() override {}
  void OnFirstTick() override {}
  void OnEnable() override {}
  void OnDisable() override {}

  virtual void Open();
  virtual void OnScreenOpenStart();
  virtual void OpenAnim();
  virtual void OnScreenOpenEnd();
  virtual void Close();
  virtual void OnScreenCloseStart();
  virtual void CloseAnim();
  virtual void OnScreenCloseEnd();
  virtual void OpenDebug();
  virtual void CloseDebug();

  // Back to the authored visibility; runs no chain and tells the manager nothing.
  void Reset();

  // The registry key: the name of the most-derived registered class.
  const std::string& ScreenKey() const { return TypeName(); }
};
