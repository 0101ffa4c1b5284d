#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/FloatText.h"

namespace sky {

std::string ShortestTextByPrintf(float value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // The fewest significant digits that read back as the value; printf rounds them to nearest.
  char text[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*e", digits - 1, double(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  // `text` is [-]d[.ddd]e(+|-)xx: its digits, and the exponent of the first one.
  const char* at = text;
  const bool negative = *at == '-';
  if (negative) ++at;
  std::string significant;
  for (; *at != 'e'; ++at)
    if (*at != '.') significant += *at;
  const int exponent = std::atoi(at + 1);
  const int count = int(significant.size());

  std::string scientific = significant.substr(0, 1);
  if (count > 1) scientific += "." + significant.substr(1);
  scientific += at;  // "e+xx", as printf writes it
  std::string fixed;
  if (exponent >= count - 1) {
    // A whole number, written out exactly (every float that reads back from one is whole).
    char whole[64];
    std::snprintf(whole, sizeof whole, "%.0f", std::fabs(double(value)));
    fixed = whole;
  } else if (exponent >= 0) {
    fixed = significant.substr(0, std::size_t(exponent + 1)) + "." +
            significant.substr(std::size_t(exponent + 1));
  } else {
    fixed = "0." + std::string(std::size_t(-exponent - 1), '0') + significant;
  }
  // The shorter of the two styles; a tie goes to the plain one.
  return (negative ? "-" : "") + (fixed.size() <= scientific.size() ? fixed : scientific);
}

std::optional<double> ParseDoubleByStrtod(std::string_view text) {
  // strtod also takes leading space, '+' and hexadecimal, which std::from_chars refuses.
  if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front())))
    return std::nullopt;
  if (text.find_first_of("xX") != std::string_view::npos) return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const double out = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || errno == ERANGE) return std::nullopt;
  return out;
}

}  // namespace sky
