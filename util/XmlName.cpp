#include "util/XmlName.h"

#include <optional>

namespace {

// The next character of `text` at `pos` (which it moves past), or nullopt for bytes that are
// not the shortest UTF-8 form of a character.
std::optional<char32_t> NextCharacter(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) return lead;
  const int trailing = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (trailing == 0 || lead > 0xF4 || pos + trailing > text.size()) return std::nullopt;
  char32_t c = lead & (0x3F >> trailing);
  for (int i = 0; i < trailing; ++i) {
    const auto byte = static_cast<unsigned char>(text[pos++]);
    if ((byte & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (byte & 0x3F);
  }
  constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
  if (c < kShortest[trailing] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return c;
}

bool IsNameStart(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 0xC0 && c <= 0xD6) ||
         (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
         (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
         (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) ||
         (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
         (c >= 0xFDF0 && c <= 0xFFFD);
}

bool IsNameCharacter(char32_t c) {
  return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

}  // namespace

bool IsXmlLocalName(std::string_view name) {
  std::size_t pos = 0;
  bool first = true;
  while (pos < name.size()) {
    const std::optional<char32_t> c = NextCharacter(name, pos);
    if (!c || !(first ? IsNameStart(*c) : IsNameCharacter(*c))) return false;
    first = false;
  }
  return !first;
}
