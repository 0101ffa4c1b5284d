#pragma once
// A coloured, optionally textured rectangle, optionally drawn only in part (fill amount).
#include <string>

#include "engine/ui/Graphic.h"

namespace sky {

enum class FillMethod : std::uint8_t { Whole, Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  // Resource path or file name of the texture; empty draws the plain colour.
  std::string texture;
  FillMethod fillMethod = FillMethod::Whole;
  // 0..1 of the shape drawn, from the origin: Horizontal 0 left, 1 right; Vertical 0 bottom,
  // 1 top; Radial360 0 bottom, 1 right, 2 top, 3 left.
  float fillAmount = 1;
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Nine-slice: texture pixels kept unstretched at each edge (left, top, right, bottom), drawn at
  // `sliceScale` canvas units per texture pixel; the middle stretches. Zero: the whole texture
  // stretches. Used by whole images only.
  Vec4 sliceBorder{0, 0, 0, 0};
  float sliceScale = 1;

  float ClampedFillAmount() const;
};

}  // namespace sky
