#pragma once
// What the renderer draws over the scene, in order: canvas images and texts, then the overlay
// labels. Everything is in pixels from the top-left of the drawing surface; colours already
// carry group alpha.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace sky {

struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;
};

enum class ImageFill { None, Horizontal, Vertical, Radial360 };
enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct UiImageDraw {
  PixelRect rect;
  Color color;
  std::shared_ptr<Texture> texture;  // none: a plain colour
  Vec4 uv{0, 0, 1, 1};               // u0, v0, u1, v1 of the texture, v from the top
  float rotationDegrees = 0;         // about the rect's centre, clockwise on screen
  ImageFill fill = ImageFill::None;
  float fillAmount = 1;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top,
  // 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Nine-slice border in texture pixels (left, top, right, bottom) and screen pixels per texture
  // pixel; zero border: stretched whole.
  Vec4 sliceBorder{0, 0, 0, 0};
  float slicePixels = 1;
};

struct UiTextDraw {
  PixelRect rect;
  std::string text;
  float fontSize = 36;  // pixels
  Color color;
  Color outlineColor{0, 0, 0, 1};
  float outlineWidth = 0;  // pixels; 0: no outline
  TextAlign align = TextAlign::Left;
  TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
  bool rich = false;  // <color=#rrggbb[aa]>, <b>, <i>, <size=N> tags
  bool wrap = true;
};

struct UiDrawItem {
  enum class Kind { Image, Text } kind;
  UiImageDraw image;
  UiTextDraw text;
};

class UiDrawList {
 public:
  void Add(UiImageDraw image) { items_.push_back({UiDrawItem::Kind::Image, std::move(image), {}}); }
  void Add(UiTextDraw text) { items_.push_back({UiDrawItem::Kind::Text, {}, std::move(text)}); }
  void Clear() { items_.clear(); }
  const std::vector<UiDrawItem>& Items() const { return items_; }
  bool Empty() const { return items_.empty(); }

 private:
  std::vector<UiDrawItem> items_;
};

}  // namespace sky
