/*
 * Converts canvas items and overlay labels into the renderer's draw records, in list order. Canvas
 * coordinates run up from the bottom and are flipped against the screen height; images arrive as
 * four screen corners, while text bounds and sizes are still in canvas units and are multiplied by
 * canvasScale. Overlay rectangles are already top-left pixels and are copied as they are.
 */
#include "engine/render/CanvasDrawer.h"

#include <cmath>

#include "engine/render/TextureLibrary.h"

namespace sky {
namespace {

ImageFill FillOf(FillMethod method) {
  switch (method) {
    case FillMethod::Horizontal:
      return ImageFill::Horizontal;
    case FillMethod::Vertical:
      return ImageFill::Vertical;
    case FillMethod::Radial360:
      return ImageFill::Radial360;
    case FillMethod::Whole:
      break;
  }
  return ImageFill::None;
}

void Align(TextAlignment alignment, UiTextDraw& text) {
  // Value 5 gives column 5 % 3 = 2, right, and row 5 / 3 = 1, middle; the enum's values must keep
  // this row-by-row order.
  const int a = static_cast<int>(alignment);  // rows: top, middle, bottom; columns: l, c, r
  text.align = a % 3 == 0 ? TextAlign::Left : a % 3 == 1 ? TextAlign::Center : TextAlign::Right;
  text.verticalAlign = a / 3 == 0   ? TextVerticalAlign::Top
                       : a / 3 == 1 ? TextVerticalAlign::Middle
                                    : TextVerticalAlign::Bottom;
}

}  // namespace

void AddCanvasItems(const std::vector<CanvasDrawItem>& items, int screenHeight, UiDrawList& out) {
  const float h = static_cast<float>(screenHeight);
  for (const CanvasDrawItem& item : items) {
    const std::array<Vec2, 4> c = item.ScreenCorners();  // bl, tl, tr, br; y up
    if (item.kind == CanvasDrawItem::Kind::Image) {
      UiImageDraw image;
      // Edge lengths give the unrotated size, since the turn is passed separately. Corners (100,
      // 100) to (300, 150) with h = 600 give centre (200, 125) and rect {100, 450, 200, 50}.
      const Vec2 across = c[3] - c[0], up = c[1] - c[0];
      const Vec2 centre = (c[0] + c[2]) * 0.5f;
      const float width = glm::length(across), height = glm::length(up);
      image.rect = {centre.x - width * 0.5f, h - centre.y - height * 0.5f, width, height};
      // Screen y runs down, so a counter-clockwise canvas turn is a negative screen angle.
      image.rotationDegrees = -std::atan2(across.y, across.x) * Math::kRadToDeg;
      image.color = item.color;
      image.texture = TextureLibrary::Get().Find(item.texture);
      image.fill = FillOf(item.fillMethod);
      image.fillAmount = item.fillAmount;
      image.fillOrigin = item.fillOrigin;
      image.fillClockwise = item.fillClockwise;
      image.sliceBorder = item.sliceBorder;
      image.slicePixels = item.sliceScale * item.canvasScale;
      out.Add(std::move(image));
    } else {
      UiTextDraw text;
      const Rect& b = item.bounds;
      const float s = item.canvasScale;
      // With s = 2 and h = 600, bounds at (10, 20) sized 100 by 30 become {20, 500, 200, 60}: the
      // top edge, not the bottom, is flipped.
      text.rect = {b.min.x * s, h - (b.min.y + b.size.y) * s, b.size.x * s, b.size.y * s};
      text.text = item.text;
      text.fontSize = item.fontSize * s;
      text.color = item.color;
      text.rich = item.hasOutline;
      if (item.hasOutline && item.outlineWidth > 0) {
        text.outlineColor = item.outlineColor;
        // At least one pixel, so a thin outline survives a small canvas scale: 0.3 * 2 = 0.6
        // becomes 1.
        text.outlineWidth = std::max(1.0f, item.outlineWidth * s);
      }
      Align(item.alignment, text);
      out.Add(std::move(text));
    }
  }
}

void AddOverlayItems(const std::vector<OverlayLabelItem>& items, UiDrawList& out) {
  for (const OverlayLabelItem& item : items) {
    UiTextDraw text;
    text.rect = {item.rect.x, item.rect.y, item.rect.width, item.rect.height};
    text.text = item.text;
    text.fontSize = static_cast<float>(item.style.fontSize);
    text.color = item.style.textColor;
    text.wrap = false;  // an overlay label keeps to one line per "\n", like a debug readout
    Align(item.style.alignment, text);
    out.Add(std::move(text));
  }
}

}  // namespace sky
