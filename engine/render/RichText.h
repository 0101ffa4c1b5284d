#pragma once
// Splits label text into styled runs. Rich text understands <color=#rrggbb> (or #rrggbbaa),
// <b>, <i> and <size=N> with their closing tags; anything else stays literal text.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace sky {

struct TextRun {
  std::string text;  // no line breaks: a "\n" is a run of its own with lineBreak set
  Color color;
  float size = 0;
  bool bold = false;
  bool italic = false;
  bool lineBreak = false;
};

std::vector<TextRun> ParseRichText(const std::string& text, const Color& color, float size,
                                   bool rich);

}  // namespace sky
