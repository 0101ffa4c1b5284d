#pragma once
// Text that came from outside (a file, the command line) as an error line shows it: control
// characters, bytes that are not UTF-8 and backslashes escaped (\n, \x1b, \\), so a terminal obeys
// nothing of it, and text longer than kQuotedLimit bytes cut, with its whole length given. Every
// line that echoes such text goes through here.
#include <cstddef>
#include <string>
#include <string_view>

namespace sky {

inline constexpr std::size_t kQuotedLimit = 200;

// 'text', its quote marks escaped too: `'a\x1bb'`, or `'abc...' (10485760 bytes)` when cut.
std::string Quoted(std::string_view text);
// The same without the marks, for a file name that starts a "FILE:LINE: reason" line.
std::string Printable(std::string_view text);

}  // namespace sky
