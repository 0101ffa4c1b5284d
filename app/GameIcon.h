#pragma once
// The game's icon, drawn in code from one list of shapes: the window's icon, and through
// tools/icongen the desktop icons (PNG at each size and the same drawing as SVG). The same
// build always gives the same pixels and bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace skyramp {

// Shapes are laid out on a square of this many units.
inline constexpr float kIconUnits = 512;

// RGBA, 8 bits a channel, rows from the top, straight (not premultiplied) alpha.
std::vector<std::uint8_t> DrawGameIcon(int size);
std::string GameIconSvg();

}  // namespace skyramp
