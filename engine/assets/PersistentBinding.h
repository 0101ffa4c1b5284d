#pragma once
// One persistent listener of an event field as a scene file describes it: the target component,
// the bound method and its optional argument. Raising the event calls the method on the target
// while the target lives.
#include <memory>
#include <string>

#include "engine/assets/FieldSet.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {

struct PersistentBinding {
  Ref<Component> target;
  std::string component;  // registered type name of the target
  std::string method;
  ListenerArgument argument;
  const FieldSet* fields = nullptr;  // the target class's field set (owns the method)
  const FieldSet::Method* bound = nullptr;

  void Call() const {
    if (Component* c = target.Get()) bound->invoke(fields->FromTarget(c), argument);
  }
};

// Reads one listener entry ({"target", "component", "method", "argument"}); needs the scene's
// objects in ctx.
bool ReadPersistentBinding(const Json& entry, ReadContext& ctx, PersistentBinding& out);
// Null when the target is not among the objects being written.
OrderedJson WritePersistentBinding(const PersistentBinding& binding, WriteContext& ctx);

}  // namespace sky
