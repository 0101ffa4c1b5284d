#pragma once
// The part of the canvas where screen elements may stand: a margin from every edge, and on tall
// phones (height / width of 2 or more, turned either way) room for the camera cut-out and the
// rounded corners at both ends of the long side.
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace SafeArea {

inline constexpr float kMargin = 24;
inline constexpr float kCutOut = 70;

// The safe rectangle of a canvas of this size, in canvas units (origin bottom-left).
sky::Rect Of(sky::Vec2 canvasSize);

}  // namespace SafeArea
