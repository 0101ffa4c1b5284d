/*
 * Finds screens by registry key and starts their open or close chain. The screens call back at the
 * start and end of that chain, and the end callbacks maintain the list of opened screens. Keys
 * find a screen but the list holds scene-object names, so IsScreenOpened goes from key to screen
 * to name. While enabled, the manager also answers the game reset by emptying the list and
 * resetting the screens.
 */
#include "framework/MenuManagerBase.h"

#include <algorithm>

#include "engine/assets/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/ExecutionOrder.h"
#include "framework/GameManagerBase.h"
#include "framework/MenuScreenBase.h"
#include "framework/MenuScreensRefs.h"

SKY_REGISTER_COMPONENT_ORDERED(MenuManagerBase, eExecutionOrder::MenuManager);
SKY_FIELDS(MenuManagerBase, field("DontDestroyLoad", &MenuManagerBase::DontDestroyLoad),
           field("m_IsSingletonLogsEnabled", &MenuManagerBase::m_IsSingletonLogsEnabled),
           method("OpenMenuScreen", &MenuManagerBase::OpenMenuScreen),
           method("CloseMenuScreen", &MenuManagerBase::CloseMenuScreen),
           method("CloseAll", &MenuManagerBase::CloseAll));

void MenuManagerBase::OnFirstTick() {
  Singleton::OnFirstTick();
}

void MenuManagerBase::OnDisable() {
  Singleton::OnDisable();
  // Must mirror the Add in OnEnable: the event is static and outlives this component, so a
  // listener left behind would be called on a disabled or destroyed manager.
  GameManagerBase::OnGameReset.Remove(this, &MenuManagerBase::OnCoreLoop_Reset);
}

void MenuManagerBase::OnEnable() {
  GameManagerBase::OnGameReset.Add(this, &MenuManagerBase::OnCoreLoop_Reset);
}

void MenuManagerBase::OnCoreLoop_Reset() {
  // Emptied here because a screen's Reset sets its visibility directly and sends no close
  // callback.
  OpenedScreens.clear();
  if (!MenuScreensRefs) return;
  // Copy: a screen's reset may change the scene, never the registry, but stay safe.
  const auto screens = MenuScreensRefs->MenuScreenList;
  for (const auto& [key, screen] : screens)
    if (screen) screen->Reset();
}

void MenuManagerBase::OnMenu_ScreenOpenStart(MenuScreenBase*) {}

void MenuManagerBase::OnMenu_ScreenOpenEnd(MenuScreenBase* i_MenuScreen) {
  OpenedScreens.push_back(i_MenuScreen->Object().Name());
}

void MenuManagerBase::OnMenu_ScreenCloseStart(MenuScreenBase*) {}

void MenuManagerBase::OnMenu_ScreenCloseEnd(MenuScreenBase* i_MenuScreen) {
  auto it = std::find(OpenedScreens.begin(), OpenedScreens.end(), i_MenuScreen->Object().Name());
  // CloseAll also closes screens that were not open, so a name missing from the list is normal and
  // changes nothing.
  if (it != OpenedScreens.end()) OpenedScreens.erase(it);
}

MenuScreenBase* MenuManagerBase::Registered(const std::string& key) const {
  // Null stands for both a missing registry and an unknown key, and the callers treat the two
  // alike.
  return MenuScreensRefs ? MenuScreensRefs->Find(key) : nullptr;
}

void MenuManagerBase::OpenMenuScreen(const std::string& i_MenuScreen) {
  MenuScreenBase* screen = Registered(i_MenuScreen);
  if (!screen) {
    sky::Log::Error("Can't open " + i_MenuScreen + " Menu. Null Ref.");
    return;
  }
  screen->Open();
}

void MenuManagerBase::CloseMenuScreen(const std::string& i_MenuScreen) {
  MenuScreenBase* screen = Registered(i_MenuScreen);
  if (!screen) {
    sky::Log::Error("Can't close " + i_MenuScreen + " Menu. Null Ref.");
    return;
  }
  screen->Close();
}

void MenuManagerBase::CloseAll() {
  if (!MenuScreensRefs) return;
  const auto screens = MenuScreensRefs->MenuScreenList;
  for (const auto& [key, screen] : screens)
    if (screen) screen->Close();
}

bool MenuManagerBase::IsScreenOpened(const std::string& i_MenuScreen) const {
  MenuScreenBase* screen = Registered(i_MenuScreen);
  if (!screen) return false;
  return std::find(OpenedScreens.begin(), OpenedScreens.end(), screen->Object().Name()) !=
         OpenedScreens.end();
}
