#pragma once
// Floating-point text as std::to_chars and std::from_chars give it. The web build's C++ library
// (libc++ 13) lacks their floating-point forms, so there the same results come from printf and
// strtod: FloatTextStd.cpp natively, FloatTextWeb.cpp on the web.
#include <optional>
#include <string>
#include <string_view>

namespace sky {

// The shortest text that reads back as the same float ("420", "2.75", "1e+20", "-inf", "nan").
std::string ShortestText(float value);
// The number all of `text` is, read as std::from_chars reads a double (no leading space or '+',
// no hexadecimal); nothing when it is not one or is out of range.
std::optional<double> ParseDouble(std::string_view text);

// The same two from printf and strtod alone: what ShortestText and ParseDouble are on the web.
std::string ShortestTextByPrintf(float value);
std::optional<double> ParseDoubleByStrtod(std::string_view text);

}  // namespace sky
