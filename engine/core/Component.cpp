/*
 * Answers type queries from the component's shared ComponentType entry and passes a real change of
 * the enabled flag on to the engine.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace sky {

const std::string& Component::TypeName() const {
  return type_->name;
}
int Component::ExecutionOrder() const {
  return type_->Order();
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && object_->IsActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before creation only the flag changes; Engine::Create reads it after OnCreate and enables the
  // component then.
  if (!created_ || destroyed_) return;
  Engine& engine = object_->Owner();
  if (enabled && object_->IsActiveInHierarchy())
    engine.Enable(*this);
  else if (!enabled)
    engine.Disable(*this);
}

}  // namespace sky
