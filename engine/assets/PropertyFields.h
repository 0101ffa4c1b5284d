#pragma once
// Designer fields of classes that keep their state private behind getters and setters (host
// components): a field read through the setter and written from the getter, and the set of such
// fields registered for a component class.
//
//   DeclarePropertyFields<Rigidbody>("Rigidbody", {
//       Property<Rigidbody, float>("mass", &Rigidbody::Mass, &Rigidbody::SetMass), ...});
#include <functional>
#include <memory>
#include <vector>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/FieldSet.h"
#include "engine/core/ComponentRegistry.h"

namespace sky {

template <class C, class T, class Getter, class Setter>
FieldSet::Field Property(const char* name, Getter get, Setter set) {
  return {name,
          [get, set](void* o, const Json& j, ReadContext& ctx) {
            C& object = *static_cast<C*>(o);
            T value = std::invoke(get, object);
            if (!ReadValue(j, value, ctx)) return false;
            std::invoke(set, object, value);
            return true;
          },
          [get](const void* o, WriteContext& ctx) {
            return WriteValue<T>(std::invoke(get, *static_cast<const C*>(o)), ctx);
          }};
}

template <class C>
bool DeclarePropertyFields(const char* name, std::vector<FieldSet::Field> fields,
                           std::type_index base = typeid(void),
                           FieldSet::BaseCast baseCast = nullptr) {
  auto set = std::make_shared<FieldSet>(name, typeid(C));
  set->SetFromTarget([](RefTarget* t) -> void* { return dynamic_cast<C*>(t); });
  if (baseCast) set->AddBase(base, std::move(baseCast));
  for (auto& field : fields) set->AddField(std::move(field));
  FieldRegistry::Get().Add(set);
  AttachFields(ComponentRegistry::Get().Of<C>(), set);
  return true;
}

}  // namespace sky
