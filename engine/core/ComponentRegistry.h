#pragma once
// The registry of component classes: name, factory, execution-order number and which moments
// the class overrides. Scene files create components by name through it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"

namespace sky {

class FieldSet;  // designer fields, declared by the asset layer

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> factory;  // empty for abstract classes
  std::optional<int> executionOrder;                    // registered per class, not inherited
  std::uint32_t hookMask = ~0u;
  // Filled by the asset layer: designer fields and bindable methods of the class.
  std::shared_ptr<void> fields;

  int Order() const { return executionOrder.value_or(0); }
};

namespace detail {
std::string ReadableTypeName(const std::type_info& info);

#define SKY_HOOK_BIT(moment, hook)                                                \
  if constexpr (requires { &T::hook; }) {                                         \
    if constexpr (std::is_same_v<decltype(&T::hook), decltype(&Component::hook)>) \
      mask &= ~(1u << static_cast<unsigned>(Moment::moment));                     \
  }
template <class T>
constexpr std::uint32_t HookMaskOf() {
  std::uint32_t mask = ~0u;
  SKY_HOOK_BIT(Tick, OnTick)
  SKY_HOOK_BIT(PhysicsTick, OnPhysicsTick)
  SKY_HOOK_BIT(AfterTick, OnAfterTick)
  SKY_HOOK_BIT(Overlay, OnOverlay)
  return mask;
}
#undef SKY_HOOK_BIT
}  // namespace detail

class ComponentRegistry {
 public:
  static ComponentRegistry& Get();

  template <class T>
  ComponentType& Register(std::string name, std::optional<int> executionOrder = std::nullopt) {
    ComponentType type;
    type.name = std::move(name);
    type.type = typeid(T);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      type.factory = [] { return std::make_unique<T>(); };
    type.executionOrder = executionOrder;
    type.hookMask = detail::HookMaskOf<T>();
    return Add(std::move(type));
  }

  // The registered type of T; unregistered classes (test components) get an entry on first use,
  // named after the class, with no execution-order number.
  template <class T>
  const ComponentType& Of() {
    if (const ComponentType* found = Find(typeid(T))) return *found;
    return Register<T>(detail::ReadableTypeName(typeid(T)));
  }

  const ComponentType* Find(const std::type_index& type) const;
  const ComponentType* Find(const std::string& name) const;
  std::vector<const ComponentType*> All() const;

 private:
  ComponentType& Add(ComponentType type);
  std::unordered_map<std::type_index, std::unique_ptr<ComponentType>> byType_;
  std::unordered_map<std::string, ComponentType*> byName_;
};

}  // namespace sky

// Registers a component class from a static initialiser in its .cpp:
//   SKY_REGISTER_COMPONENT(GameManager)
//   SKY_REGISTER_COMPONENT_ORDERED(GameManager, eExecutionOrder::GameManager)
#define SKY_CONCAT_INNER(a, b) a##b
#define SKY_CONCAT(a, b) SKY_CONCAT_INNER(a, b)
#define SKY_REGISTER_COMPONENT(Class)                                           \
  static const ::sky::ComponentType& SKY_CONCAT(sky_registered_, __COUNTER__) = \
      ::sky::ComponentRegistry::Get().Register<Class>(#Class)
#define SKY_REGISTER_COMPONENT_ORDERED(Class, order)                            \
  static const ::sky::ComponentType& SKY_CONCAT(sky_registered_, __COUNTER__) = \
      ::sky::ComponentRegistry::Get().Register<Class>(#Class, order)
