#pragma once
// Opens and closes screens by their registry key, keeps the names of the open screens in order
// of opening, and puts every screen back to its authored visibility on a game reset.
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "framework/Singleton.h"

class MenuScreenBase;
class MenuScreensRefs;

class MenuManagerBase : public Singleton<MenuManagerBase> {
 public:
  // Set by the registry when it is created; may be absent.
  sky::Ref<::MenuScreensRefs> MenuScreensRefs;

  void OnFirstTick() override;
  void OnDisable() override;
  void OnEnable() override;
  virtual void OnCoreLoop_Reset();
  virtual void OnMenu_ScreenOpenStart(MenuScreenBase* i_MenuScreen);
  virtual void OnMenu_ScreenOpenEnd(MenuScreenBase* i_MenuScreen);
  virtual void OnMenu_ScreenCloseStart(MenuScreenBase* i_MenuScreen);
  virtual void OnMenu_ScreenCloseEnd(MenuScreenBase* i_MenuScreen);

  void OpenMenuScreen(const std::string& i_MenuScreen);
  void CloseMenuScreen(const std::string& i_MenuScreen);
  // Closes every registered screen, open or not, in registration order.
  void CloseAll();
  // False for a key that is not registered.
  bool IsScreenOpened(const std::string& i_MenuScreen) const;

  // The registered screen of class T; nullptr when there is none.
  template <class T>
  T* GetMenuScreen() const {
    return dynamic_cast<T*>(Registered(sky::ComponentRegistry::Get().Of<T>().name));
  }

  // Scene-object names of the screens whose open chain completed (duplicates possible).
  const std::vector<std::string>& GetOpenedScreens() const { return OpenedScreens; }

 private:
  MenuScreenBase* Registered(const std::string& key) const;

  std::vector<std::string> OpenedScreens;
};
