#pragma once
// Member names of an enumeration, for designer fields that store enums by name. Declared once
// in a .cpp:
//   SKY_ENUM_NAMES(eGameState, {"Idle", eGameState::Idle}, {"Playing", eGameState::Playing});
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sky {

template <class E>
struct EnumNames {
  static std::vector<std::pair<std::string, E>>& Table() {
    static std::vector<std::pair<std::string, E>> table;
    return table;
  }
  static bool Declare(std::vector<std::pair<std::string, E>> entries) {
    Table() = std::move(entries);
    return true;
  }
  static const std::string* NameOf(E value) {
    for (const auto& [name, v] : Table())
      if (v == value) return &name;
    return nullptr;
  }
  static const E* ValueOf(std::string_view name) {
    for (const auto& [n, v] : Table())
      if (n == name) return &v;
    return nullptr;
  }
};

}  // namespace sky

#define SKY_ENUM_NAMES(Enum, ...)                                   \
  static const bool SKY_ENUM_CONCAT(sky_enum_names_, __COUNTER__) = \
      ::sky::EnumNames<Enum>::Declare({__VA_ARGS__})
#define SKY_ENUM_CONCAT_INNER(a, b) a##b
#define SKY_ENUM_CONCAT(a, b) SKY_ENUM_CONCAT_INNER(a, b)
