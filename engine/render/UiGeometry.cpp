/*
 * Turns one UI image into triangles appended to a shared vertex list. The fill mode picks the
 * shape: a quad, a nine-slice grid, a quad cut along one axis, or a fan around the centre. Texture
 * coordinates come from unrotated positions, so rotation is applied last, and only to the vertices
 * added by this call.
 */
#include "engine/render/UiGeometry.h"

#include <algorithm>
#include <cmath>

namespace sky {
namespace {

// Screen direction of a radial angle: 0 up, 90 right (clockwise on a y-down screen).
Vec2 Direction(float degrees) {
  float r = degrees * Math::kDegToRad;
  return {std::sin(r), -std::cos(r)};
}

// Three columns and rows: fixed-size corners and edges, a stretched middle. Borders larger than
// the rect shrink in proportion so opposite ones meet.
void NineSlice(const UiImageDraw& image, std::vector<UiVertex>& out) {
  const PixelRect& r = image.rect;
  const Vec4& border = image.sliceBorder;
  const float tw = float(image.texture->Width()), th = float(image.texture->Height());
  float left = border.x * image.slicePixels, top = border.y * image.slicePixels;
  float right = border.z * image.slicePixels, bottom = border.w * image.slicePixels;
  // Example: left and right of 30 in a rect 40 wide scale by 2/3 to 20 each, leaving a middle
  // column of no width that the loop skips.
  if (left + right > r.width) {
    const float k = r.width / (left + right);
    left *= k, right *= k;
  }
  if (top + bottom > r.height) {
    const float k = r.height / (top + bottom);
    top *= k, bottom *= k;
  }
  const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
  const float ys[4] = {r.y, r.y + top, r.y + r.height - bottom, r.y + r.height};
  auto lerp = [](float lo, float hi, float t) { return lo + (hi - lo) * t; };
  // Cuts in the texture use the unscaled border, so a shrunken corner still shows its whole
  // artwork. A border of 16 on a 64-pixel texture cuts at 0.25.
  const float ut[4] = {0, border.x / tw, 1 - border.z / tw, 1};
  const float vt[4] = {0, border.y / th, 1 - border.w / th, 1};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
      const Vec2 p[4] = {{xs[col], ys[row]},
                         {xs[col + 1], ys[row]},
                         {xs[col + 1], ys[row + 1]},
                         {xs[col], ys[row + 1]}};
      const Vec2 uv[4] = {{ut[col], vt[row]},
                          {ut[col + 1], vt[row]},
                          {ut[col + 1], vt[row + 1]},
                          {ut[col], vt[row + 1]}};
      for (int i : {0, 1, 2, 0, 2, 3})
        out.push_back(
            {p[i], {lerp(image.uv.x, image.uv.z, uv[i].x), lerp(image.uv.y, image.uv.w, uv[i].y)}});
    }
}

}  // namespace

void BuildImageTriangles(const UiImageDraw& image, std::vector<UiVertex>& out) {
  const PixelRect& r = image.rect;
  const float fill = Math::Clamp01(image.fillAmount);
  if (r.width <= 0 || r.height <= 0) return;
  if (image.fill != ImageFill::None && fill <= 0) return;

  const Vec2 lo{r.x, r.y}, size{r.width, r.height};
  // Maps a position to its share of the full rect, so a partial fill reveals part of the picture
  // instead of squeezing all of it into the smaller shape.
  auto uvAt = [&](Vec2 p) {
    Vec2 t = (p - lo) / size;
    return Vec2{image.uv.x + (image.uv.z - image.uv.x) * t.x,
                image.uv.y + (image.uv.w - image.uv.y) * t.y};
  };
  // The list may already hold other images' triangles; the rotation below starts here to leave
  // them alone.
  const std::size_t first = out.size();
  auto quad = [&](Vec2 a, Vec2 b) {  // axis-aligned, a top-left, b bottom-right
    Vec2 p[4] = {a, {b.x, a.y}, b, {a.x, b.y}};
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back({p[i], uvAt(p[i])});
  };

  Vec2 a = lo, b = lo + size;
  const Vec4& border = image.sliceBorder;
  // The size checks keep NineSlice from dividing by zero. Only the None case reads this, so a
  // border has no effect in the other fill modes.
  const bool sliced = image.texture && image.texture->Width() > 0 && image.texture->Height() > 0 &&
                      border != Vec4(0);
  switch (image.fill) {
    case ImageFill::None:
      if (sliced) {
        NineSlice(image, out);
        break;
      }
      quad(a, b);
      break;
    case ImageFill::Horizontal:
      // Only the edge opposite the origin moves. With x 100, width 200 and fill 0.25, the quad
      // spans 100 to 150 from the left, or 250 to 300 with origin 1.
      if (image.fillOrigin == 1)
        a.x = b.x - size.x * fill;
      else
        b.x = a.x + size.x * fill;
      quad(a, b);
      break;
    case ImageFill::Vertical:
      if (image.fillOrigin == 1)
        b.y = a.y + size.y * fill;
      else
        a.y = b.y - size.y * fill;
      quad(a, b);
      break;
    case ImageFill::Radial360: {
      if (fill >= 1) {
        quad(a, b);
        break;
      }
      static const float kOriginAngle[4] = {180, 90, 0, 270};  // bottom, right, top, left
      const float start = kOriginAngle[std::clamp(image.fillOrigin, 0, 3)];
      const float sweep = (image.fillClockwise ? 1.0f : -1.0f) * fill * 360.0f;
      const Vec2 centre = lo + size * 0.5f, half = size * 0.5f;
      // Between the sweep's ends and the rect's corners the boundary is straight, so one
      // triangle per gap is exact.
      const float cornerAngle = std::atan2(half.x, half.y) * Math::kRadToDeg;
      // Angles are relative to the start. A square filled 0.25 clockwise from the top has ends 0
      // and 90 and gains the corner at 45, which makes two triangles.
      std::vector<float> angles{0.0f, sweep};
      for (float corner : {cornerAngle, 180 - cornerAngle, 180 + cornerAngle, 360 - cornerAngle}) {
        // A corner may lie in the sweep only after a full turn is added or removed: from start
        // 270, the corner at 45 is at -225, or at 135 when swept clockwise.
        for (float k : {-360.0f, 0.0f, 360.0f}) {
          float rel = corner + k - start;
          if ((sweep > 0 && rel > 0 && rel < sweep) || (sweep < 0 && rel < 0 && rel > sweep))
            angles.push_back(rel);
        }
      }
      // Neighbours must be adjacent for the fan. Ascending order also gives a counter-clockwise
      // sweep the same winding as a clockwise one.
      std::sort(angles.begin(), angles.end());
      // Follows the ray from the centre to the nearer of the side and the top or bottom edge. A
      // ray parallel to one pair gets a huge distance there, so the other pair wins without a
      // division by zero.
      auto edge = [&](float rel) {
        Vec2 d = Direction(start + rel);
        float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
        float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
        return centre + d * std::min(tx, ty);
      };
      for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        Vec2 p0 = edge(angles[i]), p1 = edge(angles[i + 1]);
        for (Vec2 p : {centre, p0, p1}) out.push_back({p, uvAt(p)});
      }
      break;
    }
  }

  if (image.rotationDegrees != 0) {
    const Vec2 centre = lo + size * 0.5f;
    const float rad = image.rotationDegrees * Math::kDegToRad;
    const float c = std::cos(rad), s = std::sin(rad);
    for (std::size_t i = first; i < out.size(); ++i) {
      Vec2 d = out[i].position - centre;
      out[i].position = centre + Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
    }
  }
}

// Sums half the absolute cross product of two edges per triangle, so winding does not matter, but
// overlapping triangles are counted each time.
float TriangleArea(const std::vector<UiVertex>& t) {
  float area = 0;
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    Vec2 u = t[i + 1].position - t[i].position, v = t[i + 2].position - t[i].position;
    area += std::abs(u.x * v.y - u.y * v.x) * 0.5f;
  }
  return area;
}

}  // namespace sky
