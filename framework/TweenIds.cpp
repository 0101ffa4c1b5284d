/*
 * Joins two id lists into one on first use, and offers named ids as name and value pairs for a
 * dropdown.
 */
#include "framework/TweenIds.h"

const std::vector<int>& TweenIdsBase::IdsToExcludeFromGameReset() {
  // An empty list means not built yet. Once filled it is returned as it stands, so later changes
  // to IdsBase or TweenIds::Ids do not reach it.
  if (m_IdsToExcludeFromGameReset.empty()) {
    m_IdsToExcludeFromGameReset = IdsBase;
    m_IdsToExcludeFromGameReset.insert(m_IdsToExcludeFromGameReset.end(), TweenIds::Ids.begin(),
                                       TweenIds::Ids.end());
  }
  return m_IdsToExcludeFromGameReset;
}

std::vector<TweenIdField> TweenIdsBase::TweenIdsFields() {
  // Kept beside the declarations above: C++ has no reflection of static members.
  return {{"Example", TweenIds::Example},
          {"RateUsRays", RateUsRays},
          {"NoKillOnReset", NoKillOnReset},
          {"Default", Default}};
}

std::vector<std::pair<std::string, int>> TweenIdsBase::ValuesDropdownData() {
  std::vector<std::pair<std::string, int>> out;
  for (const TweenIdField& field : TweenIdsFields()) out.emplace_back(field.name, field.value);
  return out;
}
