/*
 * Turns a label string into runs of uniformly styled text in one left-to-right scan. Plain
 * characters gather in a pending buffer, which is flushed with the style in force before a line
 * break or a recognised tag changes anything. Colour and size keep stacks of earlier styles while
 * bold and italic are counted, so different kinds of tag may close in any order.
 */
#include "engine/render/RichText.h"

#include <charconv>
#include <cstdlib>

namespace sky {
namespace {

bool ParseHexColor(std::string_view hex, Color& out) {
  if (hex.empty() || hex[0] != '#') return false;
  hex.remove_prefix(1);
  if (hex.size() != 6 && hex.size() != 8) return false;
  unsigned value = 0;
  auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
  // Parsing stops at the first character that is not a hex digit, so the end check rejects input
  // such as #12zz45.
  if (ec != std::errc() || end != hex.data() + hex.size()) return false;
  // Six digits get an opaque alpha: ff8000 becomes ff8000ff.
  if (hex.size() == 6) value = (value << 8) | 0xff;
  out = {((value >> 24) & 255) / 255.0f, ((value >> 16) & 255) / 255.0f,
         ((value >> 8) & 255) / 255.0f, (value & 255) / 255.0f};
  return true;
}

struct Style {
  Color color;
  float size;
  bool bold, italic;
};

}  // namespace

std::vector<TextRun> ParseRichText(const std::string& text, const Color& color, float size,
                                   bool rich) {
  std::vector<TextRun> runs;
  std::vector<Style> colorStack, sizeStack;
  Style style{color, size, false, false};
  int boldDepth = 0, italicDepth = 0;
  std::string pending;

  auto flush = [&] {
    if (pending.empty()) return;
    runs.push_back({pending, style.color, style.size, boldDepth > 0, italicDepth > 0, false});
    pending.clear();
  };

  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n') {
      flush();
      runs.push_back({"", style.color, style.size, false, false, true});
      continue;
    }
    if (rich && c == '<') {
      std::size_t close = text.find('>', i);
      if (close != std::string::npos) {
        std::string_view tag(text.data() + i + 1, close - i - 1);
        bool known = true;
        // The parsed colour lands in this copy, so the flush below still emits the pending text in
        // the old colour.
        Style next = style;
        if (tag == "b") {
          flush(), ++boldDepth;
        } else if (tag == "/b") {
          flush(), boldDepth = std::max(0, boldDepth - 1);
        } else if (tag == "i") {
          flush(), ++italicDepth;
        } else if (tag == "/i") {
          flush(), italicDepth = std::max(0, italicDepth - 1);
        } else if (tag.starts_with("color=") && ParseHexColor(tag.substr(6), next.color)) {
          flush(), colorStack.push_back(style), style.color = next.color;
        } else if (tag == "/color") {
          flush();
          // Only the colour comes back from the saved style, so a size opened inside the colour
          // tag stays in force. A closing tag with nothing open is swallowed.
          if (!colorStack.empty()) style.color = colorStack.back().color, colorStack.pop_back();
        } else if (tag.starts_with("size=")) {
          std::string number(tag.substr(5));
          char* end = nullptr;
          float value = std::strtof(number.c_str(), &end);
          // The whole value must be a positive number; "12px" leaves the tag as literal text.
          if (end && *end == '\0' && value > 0) {
            flush(), sizeStack.push_back(style), style.size = value;
          } else {
            known = false;
          }
        } else if (tag == "/size") {
          flush();
          if (!sizeStack.empty()) style.size = sizeStack.back().size, sizeStack.pop_back();
        } else {
          known = false;
        }
        // For an unknown tag only the '<' is kept and the scan goes on with the next character, so
        // in "< <b>" the bold tag is still found.
        if (known) {
          i = close;
          continue;
        }
      }
    }
    pending += c;
  }
  flush();
  return runs;
}

}  // namespace sky
