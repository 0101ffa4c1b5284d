#include "engine/core/Quoted.h"

#include <cstdint>

namespace sky {
namespace {

// The length of the UTF-8 sequence at `at` (shortest form, no surrogates, at most U+10FFFF), or 0
// when the bytes there are not one.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(at);
  std::size_t length = 0;
  std::uint32_t code = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(at + i) & 0x3F);
  }
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return length;
}

void AppendHex(std::string& out, std::uint8_t byte) {
  static const char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0xF];
}

// `quote`: the mark that surrounds the text, escaped inside it ('\0' for none).
std::string Escape(std::string_view text, char quote) {
  const std::size_t shown = text.size() > kQuotedLimit ? kQuotedLimit : text.size();
  std::string out;
  if (quote) out += quote;
  for (std::size_t at = 0; at < shown;) {
    const auto byte = static_cast<std::uint8_t>(text[at]);
    const std::size_t length = Utf8Length(text, at);
    // A character cut by the limit is left out whole.
    if (length > 1 && at + length > shown) break;
    if (length == 0) {
      AppendHex(out, byte);
      ++at;
      continue;
    }
    if (length == 2 && byte == 0xC2 && static_cast<std::uint8_t>(text[at + 1]) < 0xA0) {
      // U+0080..U+009F: the C1 controls, which some terminals obey too.
      AppendHex(out, byte);
      AppendHex(out, static_cast<std::uint8_t>(text[at + 1]));
    } else if (length > 1) {
      out.append(text.substr(at, length));
    } else if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte == '\t') {
      out += "\\t";
    } else if (byte == '\\' || (quote && byte == static_cast<std::uint8_t>(quote))) {
      out += '\\';
      out += static_cast<char>(byte);
    } else if (byte < 0x20 || byte == 0x7F) {
      AppendHex(out, byte);
    } else {
      out += static_cast<char>(byte);
    }
    at += length;
  }
  if (shown < text.size()) out += "...";
  if (quote) out += quote;
  if (shown < text.size()) out += " (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace

std::string Quoted(std::string_view text) {
  return Escape(text, '\'');
}

std::string Printable(std::string_view text) {
  return Escape(text, '\0');
}

}  // namespace sky
