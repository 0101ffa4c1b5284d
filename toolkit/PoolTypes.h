#pragma once
// What the object pool stores: its pool types, one configuration per type, lists of scene
// objects, and the three dictionaries over the pool types.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/TemplateRef.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "toolkit/SerializedDictionary.h"

// The game's pool types; each member's name is also its holder object's name. The game has
// none; a value without a declared name is named by its number.
enum class ePoolType : std::int32_t {};

std::string PoolTypeName(ePoolType i_Type);

struct PoolConfig {
  bool UseList = false;
  sky::TemplateRef Template;
  std::vector<sky::TemplateRef> TemplateList;
  std::int32_t InitialQuantity = 0;
};

struct SceneObjectList {
  SceneObjectList() = default;
  explicit SceneObjectList(std::vector<sky::Ref<sky::SceneObject>> i_List)
      : List(std::move(i_List)) {}
  std::vector<sky::Ref<sky::SceneObject>> List;
};

class DictionaryPoolTypeListPoolConfig : public SerializedDictionary<ePoolType, PoolConfig> {};
class DictionaryPoolTypeListSceneObject : public SerializedDictionary<ePoolType, SceneObjectList> {
};
class DictionaryPoolTypeListTransform
    : public SerializedDictionary<ePoolType, sky::Ref<sky::SceneObject>> {};
