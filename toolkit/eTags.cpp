/*
 * Pairs each tag with its exact spelling, which TagName looks up.
 */
#include "toolkit/eTags.h"

#include "engine/assets/EnumNames.h"

SKY_ENUM_NAMES(eTags, {"Eggs", eTags::Eggs}, {"Car", eTags::Car});

std::string TagName(eTags i_Tag) {
  const std::string* name = sky::EnumNames<eTags>::NameOf(i_Tag);
  return name ? *name : std::string();
}
