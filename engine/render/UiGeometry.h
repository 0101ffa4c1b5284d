#pragma once
// Triangles of a UI image in pixels: the whole rect, or the part its fill amount shows
// (horizontal, vertical, or radial around the centre), rotated about the centre.
#include <vector>

#include "engine/render/UiDrawList.h"

namespace sky {

struct UiVertex {
  Vec2 position;  // pixels from the top-left
  Vec2 uv;        // v from the top of the texture
};

// Appends whole triangles (three vertices each); nothing for a zero fill or an empty rect.
void BuildImageTriangles(const UiImageDraw& image, std::vector<UiVertex>& out);

// Area covered by triangles (tests and sanity checks).
float TriangleArea(const std::vector<UiVertex>& triangles);

}  // namespace sky
