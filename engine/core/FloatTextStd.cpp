/*
 * Converts floats to text and back with the standard library's own charconv functions.
 */
#include <charconv>

#include "engine/core/FloatText.h"

namespace sky {

std::string ShortestText(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::optional<double> ParseDouble(std::string_view text) {
  double out = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // Text left over after the number also fails, so "2.75x" gives nothing.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return out;
}

}  // namespace sky
