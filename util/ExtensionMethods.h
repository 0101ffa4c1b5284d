#pragma once
// The framework's small helpers: the deep-child search by name that screens, toggles, the HUD,
// exploding objects and the object pool find their parts with, and one-line conveniences.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

namespace sky {
class Button;
}

class ExtensionMethods {
 public:
  // A named object below aParent: its direct children (or a "a/b" path) first, then each
  // child's subtree in child order. Inactive objects count. Nothing when aParent is absent.
  static sky::SceneObject* FindDeepChild(sky::SceneObject* aParent, const std::string& aName);

  // The found object itself (T = sky::SceneObject) or its component of type T; an error line
  // when there is none.
  template <class T>
  static T* FindDeepChild(sky::SceneObject* aParent, const std::string& aName) {
    if (sky::SceneObject* found = FindDeepChild(aParent, aName)) {
      if constexpr (std::is_same_v<T, sky::SceneObject>) {
        return found;
      } else {
        if (T* component = found->GetComponent<T>()) return component;
      }
    }
    LogNotFound(aParent, aName);
    return nullptr;
  }

  template <class Container, class Action>
  static void ForEach2(Container& i_Array, Action&& i_Action) {
    for (auto& item : i_Array) i_Action(item);
  }

  // An element drawn uniformly with the shared random generator. An empty list gives a
  // default value and an error line.
  template <class T>
  static T GetRandomItem(const std::vector<T>& i_List) {
    if (i_List.empty()) {
      sky::Log::Error("GetRandomItem: the list is empty");
      return T{};
    }
    return i_List[static_cast<std::size_t>(sky::Random::Range(0, static_cast<int>(i_List.size())))];
  }

  // Calls the callback when it is set.
  static void InvokeSafe(const std::function<void()>& i_Action) {
    if (i_Action) i_Action();
  }
  template <class... Args, class... Passed>
  static void InvokeSafe(const std::function<void(Args...)>& i_Action, Passed&&... args) {
    if (i_Action) i_Action(std::forward<Passed>(args)...);
  }

  // Adds the action to the button's click event when both exist; otherwise does nothing.
  static void AddListener(sky::Button* i_Button, const std::function<void()>& i_Action);

 private:
  static void LogNotFound(const sky::SceneObject* aParent, const std::string& aName);
};
