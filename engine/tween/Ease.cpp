/*
 * Converts between curves and their names through one table indexed by the enum's numeric value.
 */
#include "engine/tween/Ease.h"

namespace sky {
namespace {

constexpr const char* kNames[] = {
    "Linear",    "InSine",     "OutSine",    "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce"};
// Checks the count only; the order of the names must be kept equal to the enum's by hand.
static_assert(std::size(kNames) == static_cast<std::size_t>(Ease::Count));

}  // namespace

const char* EaseName(Ease ease) {
  const auto i = static_cast<std::size_t>(ease);
  return i < std::size(kNames) ? kNames[i] : "Linear";
}

// Exact, case-sensitive match; on an unknown name `out` keeps its old value.
bool ParseEase(std::string_view name, Ease& out) {
  for (std::size_t i = 0; i < std::size(kNames); ++i) {
    if (name == kNames[i]) {
      out = static_cast<Ease>(i);
      return true;
    }
  }
  return false;
}

}  // namespace sky
