#pragma once
// An axis-aligned rectangle (minimum corner and size), in canvas units or pixels.
#include "engine/core/Math.h"

namespace sky {

struct Rect {
  Vec2 min{0, 0};
  Vec2 size{0, 0};

  Vec2 Max() const { return min + size; }
  Vec2 Center() const { return min + size * 0.5f; }
  bool Contains(Vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace sky
