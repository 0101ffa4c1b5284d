/*
 * Declares the pool's stored types field by field so that scene and asset files can hold them, and
 * turns a pool type into text.
 */
#include "toolkit/PoolTypes.h"

#include "engine/assets/EnumNames.h"
#include "engine/assets/Fields.h"

SKY_FIELDS(PoolConfig, field("UseList", &PoolConfig::UseList),
           field("Template", &PoolConfig::Template),
           field("TemplateList", &PoolConfig::TemplateList),
           field("InitialQuantity", &PoolConfig::InitialQuantity));
SKY_FIELDS(SceneObjectList, field("List", &SceneObjectList::List));
SKY_DICTIONARY_FIELDS(DictionaryPoolTypeListPoolConfig);
SKY_DICTIONARY_FIELDS(DictionaryPoolTypeListSceneObject);
SKY_DICTIONARY_FIELDS(DictionaryPoolTypeListTransform);

std::string PoolTypeName(ePoolType i_Type) {
  // A null result means no declared name; 7 then gives "7", so unnamed types still differ.
  if (const std::string* name = sky::EnumNames<ePoolType>::NameOf(i_Type)) return *name;
  return std::to_string(static_cast<std::int32_t>(i_Type));
}
