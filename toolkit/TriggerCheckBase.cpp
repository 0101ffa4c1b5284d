/*
 * Turns the trigger's enter, stay and exit reports into one latched flag. Enter and stay share a
 * path, so whichever reports a tagged object first sets the flag, and later ones do nothing until
 * a tagged exit or Reset clears it.
 */
#include "toolkit/TriggerCheckBase.h"

#include <algorithm>

#include "engine/assets/Fields.h"
#include "engine/physics/Collider.h"
#include "util/ExtensionMethods.h"

SKY_REGISTER_COMPONENT(TriggerCheckBase);
SKY_FIELDS(TriggerCheckBase, field("TagsToCheck", &TriggerCheckBase::TagsToCheck),
           method("Reset", &TriggerCheckBase::Reset));

bool TriggerCheckBase::CheckTag(const std::string& i_Tag) const {
  return std::any_of(TagsToCheck.begin(), TagsToCheck.end(), [&](eTags t) {
    // A value without a name gives "", which must not match an object whose tag is empty.
    const std::string name = TagName(t);
    return !name.empty() && name == i_Tag;
  });
}

void TriggerCheckBase::Entered(sky::Collider& i_Collider) {
  sky::SceneObject& other = i_Collider.Object();
  if (!CheckTag(other.Tag()) || IsActive) return;
  IsActive = true;
  // If A is listed and B's exit cleared the flag, A's next stay report arrives here again and must
  // not list A twice.
  const bool recorded = std::any_of(ObjectsInsideTrigger.begin(), ObjectsInsideTrigger.end(),
                                    [&](const auto& o) { return o.Get() == &other; });
  if (!recorded) ObjectsInsideTrigger.emplace_back(&other);
  ExtensionMethods::InvokeSafe(OnIsActive);
}

void TriggerCheckBase::OnTriggerEnter(sky::Collider& i_Collider) {
  Entered(i_Collider);
}

void TriggerCheckBase::OnTriggerStay(sky::Collider& i_Collider) {
  Entered(i_Collider);
}

void TriggerCheckBase::OnTriggerExit(sky::Collider& i_Collider) {
  sky::SceneObject& other = i_Collider.Object();
  if (!CheckTag(other.Tag()) || !IsActive) return;
  IsActive = false;
  std::erase_if(ObjectsInsideTrigger, [&](const auto& o) { return o.Get() == &other; });
  ExtensionMethods::InvokeSafe(OnIsNotActive);
}

void TriggerCheckBase::Reset() {
  IsActive = false;
  ObjectsInsideTrigger.clear();
}
