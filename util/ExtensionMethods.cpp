#include "util/ExtensionMethods.h"

#include "engine/ui/Button.h"

sky::SceneObject* ExtensionMethods::FindDeepChild(sky::SceneObject* aParent,
                                                  const std::string& aName) {
  if (!aParent) return nullptr;
  // Each object in scene order looks among its own children.
  sky::SceneObject* found = nullptr;
  sky::WalkSubtree(*aParent, [&](sky::SceneObject& o) {
    found = o.Find(aName);
    return found ? sky::WalkStep::Stop : sky::WalkStep::Descend;
  });
  return found;
}

void ExtensionMethods::LogNotFound(const sky::SceneObject* aParent, const std::string& aName) {
  // An absent parent is named "null" rather than dereferenced.
  const std::string parent = aParent ? aParent->Name() : "null";
  sky::Log::Error("FindDeepChild didn't find: '" + aName + "' on SceneObject: '" + parent + "'");
}

void ExtensionMethods::AddListener(sky::Button* i_Button, const std::function<void()>& i_Action) {
  if (i_Button && i_Action) i_Button->OnClick.Add(i_Action);
}
