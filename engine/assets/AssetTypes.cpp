/*
 * One process-wide table from class name to factory, searched by name or by C++ type; a lookup
 * that matches nothing gives null.
 */
#include "engine/assets/AssetTypes.h"

namespace sky {

AssetTypes& AssetTypes::Get() {
  static AssetTypes types;
  return types;
}

void AssetTypes::Add(std::string name, std::type_index type, Factory factory) {
  // Adding a name again replaces its earlier entry.
  byName_[name] = Entry{name, type, std::move(factory)};
}

const AssetTypes::Entry* AssetTypes::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &it->second;
}

const AssetTypes::Entry* AssetTypes::Find(std::type_index type) const {
  for (const auto& [_, entry] : byName_)
    if (entry.type == type) return &entry;
  return nullptr;
}

}  // namespace sky
