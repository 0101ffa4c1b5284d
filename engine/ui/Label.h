#pragma once
// Plain text drawn in its rectangle.
#include <string>

#include "engine/ui/Graphic.h"

namespace sky {

enum class TextAlignment : std::uint8_t {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight
};

class Label : public Graphic {
 public:
  static constexpr const char* kDefaultFont = "DejaVuSans";

  std::string text;
  float fontSize = 36;  // canvas units
  TextAlignment alignment = TextAlignment::Center;
  std::string font = kDefaultFont;
};

}  // namespace sky
