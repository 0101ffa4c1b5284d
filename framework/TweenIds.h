#pragma once
// Integer ids tagged on tweens. A game reset kills every running tween except those whose id is
// on the exclusion list (the framework's ids followed by the game's).
#include <string>
#include <utility>
#include <vector>

struct TweenIdField {
  std::string name;
  int value;
};

class TweenIdsBase {
 public:
  static constexpr int RateUsRays = -100;
  static constexpr int NoKillOnReset = -90;
  static constexpr int Default = -80;
  static inline const std::vector<int> IdsBase = {RateUsRays, NoKillOnReset};

  // IdsBase followed by TweenIds::Ids, built on first use.
  static const std::vector<int>& IdsToExcludeFromGameReset();
  // For design tools: the integer ids of TweenIds, then those of TweenIdsBase, in declaration
  // order, as fields and as (name, value) pairs.
  static std::vector<TweenIdField> TweenIdsFields();
  static std::vector<std::pair<std::string, int>> ValuesDropdownData();

 protected:
  static inline std::vector<int> m_IdsToExcludeFromGameReset;
};

class TweenIds : public TweenIdsBase {
 public:
  static constexpr int Example = 1;
  static inline const std::vector<int> Ids = {Example};
};
