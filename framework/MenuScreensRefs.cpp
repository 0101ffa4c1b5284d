/*
 * Keeps a keyed list of the scene's menu screens and answers lookups from it by linear search.
 * OnCreate first publishes the registry on the menu manager, then passes the screens it finds to
 * AddScreen, which fills the list that Find reads. ScreensList is separate: reloadScreensList,
 * registered as a design step, fills it from direct children, and HideAllScreens works on that
 * list alone, so a screen deeper in the scene can be findable by key yet not be hidden.
 */
#include "framework/MenuScreensRefs.h"

#include "engine/assets/Fields.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/ExecutionOrder.h"
#include "framework/MenuManagerBase.h"
#include "framework/MenuScreenBase.h"

SKY_REGISTER_COMPONENT_ORDERED(MenuScreensRefs, eExecutionOrder::MenuScreenRef);
SKY_FIELDS(MenuScreensRefs, field("ScreensList", &MenuScreensRefs::ScreensList),
           designStep(&MenuScreensRefs::reloadScreensList));

void MenuScreensRefs::OnCreate() {
  MenuManagerBase::Instance()->MenuScreensRefs = this;
  for (MenuScreenBase* screen : Object().Owner().FindAll<MenuScreenBase>(true)) {
    AddScreen(screen->ScreenKey(), screen);
    if (screen->Object().IsActiveSelf())
      sky::Log::Info(screen->Object().Name() + " Screen is Opened. Is this correct?");
  }
}

void MenuScreensRefs::AddScreen(const std::string& i_Name, MenuScreenBase* i_MenuScreenBase) {
  for (const auto& [key, screen] : MenuScreenList) {
    if (key == i_Name) {
      sky::Log::Error("Menu Screen already in the game. Please remove duplicates. Menu Name - '" +
                      i_MenuScreenBase->Object().Name() + "' (" + i_Name + ")");
      return;
    }
  }
  MenuScreenList.emplace_back(i_Name, i_MenuScreenBase);
}

MenuScreenBase* MenuScreensRefs::Find(const std::string& key) const {
  for (const auto& [name, screen] : MenuScreenList)
    if (name == key) return screen.Get();
  return nullptr;
}

void MenuScreensRefs::HideAllScreens() {
  // Entries can be empty, because reloadScreensList adds one even for a child without a screen, so
  // each is tested before use.
  for (const auto& screen : ScreensList)
    if (screen) screen->Object().SetActive(false);
}

void MenuScreensRefs::reloadScreensList() {
  ScreensList.clear();
  for (sky::SceneObject* child : Object().Children())
    ScreensList.emplace_back(child->GetComponent<MenuScreenBase>());
}
