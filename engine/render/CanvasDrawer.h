#pragma once
// Turns the UI canvases and the overlay pass of a scene into the renderer's UI list: canvas
// items (bottom-left canvas coordinates) become top-left pixels, label sizes are scaled by
// their canvas, and overlay labels follow the canvas.
#include <vector>

#include "engine/render/UiDrawList.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/Overlay.h"

namespace sky {

class Engine;

void AddCanvasItems(const std::vector<CanvasDrawItem>& items, int screenHeight, UiDrawList& out);
void AddOverlayItems(const std::vector<OverlayLabelItem>& items, UiDrawList& out);

}  // namespace sky
