#pragma once
// Asset classes by type name, for assets/Resources files that say {"type": NAME, ...}. A
// concrete asset class that declares its fields (SKY_FIELDS) is registered here under its name.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/assets/ResourceStore.h"

namespace sky {

class AssetTypes {
 public:
  using Factory = std::function<std::unique_ptr<Asset>()>;
  struct Entry {
    std::string name;
    std::type_index type = typeid(void);
    Factory factory;
  };

  static AssetTypes& Get();
  void Add(std::string name, std::type_index type, Factory factory);
  const Entry* Find(const std::string& name) const;
  const Entry* Find(std::type_index type) const;

 private:
  std::unordered_map<std::string, Entry> byName_;
};

}  // namespace sky
