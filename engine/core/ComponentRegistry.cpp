/*
 * Keeps one entry per component class, owned by the type map; the name map holds plain pointers to
 * the same entries, so Add updates both together. Lookups give null when nothing matches.
 */
#include "engine/core/ComponentRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

namespace sky {

namespace detail {
std::string ReadableTypeName(const std::type_info& info) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : info.name();
  std::free(demangled);
  // Drop namespaces and template arguments' noise: "ns::Foo" -> "Foo".
  const auto angle = name.find('<');
  // Searching back from '<' skips any "::" inside the arguments: "ns::Foo<a::B>" gives
  // "Foo<a::B>".
  const auto colon = name.rfind("::", angle == std::string::npos ? name.size() : angle);
  if (colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}
}  // namespace detail

ComponentRegistry& ComponentRegistry::Get() {
  // Built on the first call, so static initialisers in other .cpp files can register in any order.
  static ComponentRegistry registry;
  return registry;
}

ComponentType& ComponentRegistry::Add(ComponentType type) {
  auto& slot = byType_[type.type];
  if (slot) {
    // Re-registration (for example a test naming an existing class) refines the entry.
    byName_.erase(slot->name);
    // The entry is overwritten in place, which keeps pointers held by components valid; its fields
    // are saved first and put back if the new type brings none.
    auto fields = std::move(slot->fields);
    *slot = std::move(type);
    if (!slot->fields) slot->fields = std::move(fields);
  } else {
    slot = std::make_unique<ComponentType>(std::move(type));
  }
  byName_[slot->name] = slot.get();
  return *slot;
}

const ComponentType* ComponentRegistry::Find(const std::type_index& type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() const {
  std::vector<const ComponentType*> out;
  for (const auto& [_, type] : byType_) out.push_back(type.get());
  // The map's order is unspecified, so sorting makes the result repeatable.
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
  return out;
}

}  // namespace sky
