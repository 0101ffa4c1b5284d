#include "util/XmlSource.h"

#include <algorithm>

namespace xml_source {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::size_t SkipSpaces(std::string_view text, std::size_t pos) {
  while (pos < text.size() && IsSpace(text[pos])) ++pos;
  return pos;
}

bool At(std::string_view text, std::size_t pos, std::string_view what) {
  return text.substr(pos, what.size()) == what;
}

// Just past the first `terminator` at or after `from`.
std::optional<std::size_t> PastNext(std::string_view text, std::size_t from,
                                    std::string_view terminator) {
  const std::size_t found = text.find(terminator, from);
  if (found == std::string_view::npos) return std::nullopt;
  return found + terminator.size();
}

// Just past a "<!...>" declaration such as a document type, whose internal subset may hold
// brackets, quoted strings and '>' of its own.
std::optional<std::size_t> DeclarationEnd(std::string_view text, std::size_t begin) {
  int brackets = 0;
  for (std::size_t pos = begin + 2; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c == '"' || c == '\'') {
      pos = text.find(c, pos + 1);
      if (pos == std::string_view::npos) return std::nullopt;
    } else if (At(text, pos, "<!--")) {
      const auto end = PastNext(text, pos + 4, "-->");
      if (!end) return std::nullopt;
      pos = *end - 1;
    } else if (c == '[') {
      ++brackets;
    } else if (c == ']') {
      --brackets;
    } else if (c == '>' && brackets <= 0) {
      return pos + 1;
    }
  }
  return std::nullopt;
}

// Just past a comment, CDATA section, processing instruction or declaration starting at
// `begin`; nullopt when none starts there.
std::optional<std::size_t> MarkupEnd(std::string_view text, std::size_t begin) {
  if (At(text, begin, "<!--")) return PastNext(text, begin + 4, "-->");
  if (At(text, begin, "<![CDATA[")) return PastNext(text, begin + 9, "]]>");
  if (At(text, begin, "<?")) return PastNext(text, begin + 2, "?>");
  if (At(text, begin, "<!")) return DeclarationEnd(text, begin);
  return std::nullopt;
}

bool IsMarkup(std::string_view text, std::size_t begin) {
  return At(text, begin, "<!") || At(text, begin, "<?");
}

}  // namespace

std::optional<StartTag> ReadStartTag(std::string_view text, std::size_t begin) {
  if (!At(text, begin, "<")) return std::nullopt;
  const auto nameChar = [](char c) { return !IsSpace(c) && c != '/' && c != '>' && c != '='; };
  std::size_t pos = begin + 1;
  while (pos < text.size() && nameChar(text[pos])) ++pos;
  if (pos == begin + 1) return std::nullopt;
  StartTag tag{begin, pos, {}, 0, false, 0};
  for (;;) {
    pos = SkipSpaces(text, pos);
    if (At(text, pos, ">") || At(text, pos, "/>")) {
      tag.close = pos;
      tag.selfClosing = text[pos] == '/';
      tag.end = pos + (tag.selfClosing ? 2 : 1);
      return tag;
    }
    AttributeSpan attribute{pos, pos, 0, 0, '"', {}};
    while (attribute.nameEnd < text.size() && nameChar(text[attribute.nameEnd]))
      ++attribute.nameEnd;
    if (attribute.nameEnd == pos) return std::nullopt;
    pos = SkipSpaces(text, attribute.nameEnd);
    if (!At(text, pos, "=")) return std::nullopt;
    pos = SkipSpaces(text, pos + 1);
    if (!At(text, pos, "\"") && !At(text, pos, "'")) return std::nullopt;
    attribute.quote = text[pos];
    attribute.valueBegin = pos + 1;
    attribute.valueEnd = text.find(attribute.quote, attribute.valueBegin);
    if (attribute.valueEnd == std::string_view::npos) return std::nullopt;
    attribute.name = text.substr(attribute.begin, attribute.nameEnd - attribute.begin);
    tag.attributes.push_back(attribute);
    pos = attribute.valueEnd + 1;
  }
}

std::optional<std::size_t> ElementEnd(std::string_view text, std::size_t begin) {
  const auto start = ReadStartTag(text, begin);
  if (!start) return std::nullopt;
  std::size_t pos = start->end;
  int open = start->selfClosing ? 0 : 1;
  while (open > 0) {
    // Text holds no '<': every one starts markup, a tag or an end tag.
    pos = text.find('<', pos);
    if (pos == std::string_view::npos) return std::nullopt;
    std::optional<std::size_t> next;
    if (IsMarkup(text, pos)) {
      next = MarkupEnd(text, pos);
    } else if (At(text, pos, "</")) {
      next = PastNext(text, pos, ">");
      --open;
    } else if (const auto tag = ReadStartTag(text, pos)) {
      next = tag->end;
      if (!tag->selfClosing) ++open;
    }
    if (!next) return std::nullopt;
    pos = *next;
  }
  return pos;
}

std::optional<std::size_t> StrayTopLevelContent(std::string_view text) {
  std::size_t pos = At(text, 0, "\xEF\xBB\xBF") ? 3 : 0;
  bool rootSeen = false;
  for (;;) {
    pos = SkipSpaces(text, pos);
    if (pos == text.size()) return std::nullopt;
    std::optional<std::size_t> next;
    if (IsMarkup(text, pos)) {
      next = MarkupEnd(text, pos);
    } else if (!rootSeen && At(text, pos, "<") && !At(text, pos, "</")) {
      next = ElementEnd(text, pos);
      rootSeen = true;
    }
    if (!next) return pos;
    pos = *next;
  }
}

std::string EscapedAttributeValue(std::string_view value, char quote) {
  std::string escaped;
  escaped.reserve(value.size());
  for (const char c : value) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      // A raw tab or line break would read back as a space.
      case '\t':
        escaped += "&#9;";
        break;
      case '\n':
        escaped += "&#10;";
        break;
      case '\r':
        escaped += "&#13;";
        break;
      default:
        if (c == quote)
          escaped += quote == '"' ? "&quot;" : "&apos;";
        else
          escaped += c;
    }
  }
  return escaped;
}

}  // namespace xml_source
