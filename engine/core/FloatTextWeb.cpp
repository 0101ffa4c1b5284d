/*
 * Routes the web build's conversions to the printf and strtod versions.
 */
#include "engine/core/FloatText.h"

namespace sky {

std::string ShortestText(float value) {
  return ShortestTextByPrintf(value);
}

std::optional<double> ParseDouble(std::string_view text) {
  return ParseDoubleByStrtod(text);
}

}  // namespace sky
