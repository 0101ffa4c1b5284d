#pragma once
// Watches its trigger volume for colliders whose object carries one of TagsToCheck, keeps
// IsActive while such an object is inside and calls the owner's callbacks when it turns on and
// off. A single latch rather than a count: any tagged object leaving turns it off, and a
// tagged object still inside turns it on again at its next stay report.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "toolkit/eTags.h"

class TriggerCheckBase : public sky::Component {
 public:
  std::vector<eTags> TagsToCheck;
  bool IsActive = false;
  std::function<void()> OnIsActive;
  std::function<void()> OnIsNotActive;
  std::vector<sky::Ref<sky::SceneObject>> ObjectsInsideTrigger;

  void OnTriggerEnter(sky::Collider& i_Collider) override;
  void OnTriggerStay(sky::Collider& i_Collider) override;
  void OnTriggerExit(sky::Collider& i_Collider) override;
  // Inactive and empty; no callback.
  void Reset();

 private:
  bool CheckTag(const std::string& i_Tag) const;
  void Entered(sky::Collider& i_Collider);
};
