#pragma once
// The screen registry: on creation it files every screen of the loaded scene under its class
// name and hands itself to the menu manager.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MenuScreenBase;

class MenuScreensRefs : public sky::Component {
 public:
  // Key (screen class name) to screen, in registration order.
  std::vector<std::pair<std::string, sky::Ref<MenuScreenBase>>> MenuScreenList;
  // Kept for scene authoring (see reloadScreensList); the running game does not read it.
  std::vector<sky::Ref<MenuScreenBase>> ScreensList;

  void OnCreate() override;

  // Files the screen unless the key is taken (then one error line; the first one stays).
  void AddScreen(const std::string& i_Name, MenuScreenBase* i_MenuScreenBase);
  // The screen filed under the key; nullptr when absent or destroyed.
  MenuScreenBase* Find(const std::string& key) const;
  void HideAllScreens();
  // ScreensList = the screen of each direct child in child order (empty where it has none).
  void reloadScreensList();
};
