#include "app/GameIcon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace skyramp {
// Named, not anonymous: the app's files share translation units in a unity build.
namespace game_icon {

struct Point {
  float x, y;
};

struct Colour {
  std::uint8_t r, g, b;
};

// A polygon filled with one colour, or a vertical gradient from `top` (at y0) to `bottom` (y1).
struct Shape {
  std::vector<Point> points;
  Colour top;
  Colour bottom;
  float y0 = 0, y1 = 0;
  // The points' extent (see Bound): a sample outside it cannot be inside.
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool Gradient() const { return y1 > y0; }
};

// An even-odd test of a point beyond the shape's rows or beyond its columns counts no crossing
// or an even number of them: such samples skip the edges (a unit of margin left and right for
// the rounding of the crossing points), which gives the same pixels in a fraction of the time.
void Bound(Shape& shape) {
  const auto [left, right] =
      std::minmax_element(shape.points.begin(), shape.points.end(),
                          [](const Point& a, const Point& b) { return a.x < b.x; });
  const auto [top, bottom] =
      std::minmax_element(shape.points.begin(), shape.points.end(),
                          [](const Point& a, const Point& b) { return a.y < b.y; });
  shape.minX = left->x - 1;
  shape.maxX = right->x + 1;
  shape.minY = top->y;
  shape.maxY = bottom->y;
}

// Points on an arc, `from` to `to` degrees (0 = +x, counter-clockwise as seen, y pointing down).
void Arc(std::vector<Point>& points, Point centre, float radius, float from, float to, int steps) {
  for (int i = 0; i <= steps; ++i) {
    const float a =
        (from + (to - from) * float(i) / float(steps)) * std::numbers::pi_v<float> / 180;
    points.push_back({centre.x + radius * std::cos(a), centre.y - radius * std::sin(a)});
  }
}

std::vector<Point> Circle(Point centre, float radius) {
  std::vector<Point> points;
  Arc(points, centre, radius, 0, 360, 48);
  points.pop_back();
  return points;
}

std::vector<Point> RoundedSquare(float x0, float y0, float x1, float y1, float r) {
  std::vector<Point> points;
  Arc(points, {x1 - r, y0 + r}, r, 0, 90, 8);
  Arc(points, {x0 + r, y0 + r}, r, 90, 180, 8);
  Arc(points, {x0 + r, y1 - r}, r, 180, 270, 8);
  Arc(points, {x1 - r, y1 - r}, r, 270, 360, 8);
  return points;
}

// A straight stroke from a to b, `width` wide.
std::vector<Point> Line(Point a, Point b, float width) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float length = std::hypot(dx, dy);
  const float nx = -dy / length * width / 2, ny = dx / length * width / 2;
  return {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
}

Shape Solid(std::vector<Point> points, Colour colour) {
  return {std::move(points), colour, colour};
}

// A car under its parachute over the ramp and the score tiles, on an evening sky.
const std::vector<Shape>& Shapes() {
  static const std::vector<Shape> shapes = [] {
    std::vector<Shape> s;
    s.push_back(
        {RoundedSquare(16, 16, 496, 496, 96), {0x2b, 0x6c, 0xd6}, {0xf7, 0xb2, 0x6a}, 16, 496});
    s.push_back(Solid(Circle({392, 132}, 44), {0xff, 0xe8, 0x9c}));
    // The score tiles, in perspective, and the ramp coming down to them.
    const Colour tiles[] = {{0xe8, 0x4a, 0x3c}, {0xf5, 0xc3, 0x2c}, {0x3c, 0xb8, 0x5c}};
    for (int i = 0; i < 3; ++i) {
      const float x = 168 + 104 * float(i);
      s.push_back(Solid({{x, 400}, {x + 96, 400}, {x + 80, 456}, {x - 24, 456}}, tiles[i]));
    }
    s.push_back(Solid({{16, 200}, {64, 200}, {176, 392}, {16, 392}}, {0x5a, 0x3b, 0x2a}));
    // The canopy: a half disc with three panels.
    std::vector<Point> canopy;
    Arc(canopy, {284, 178}, 112, 0, 180, 32);
    s.push_back(Solid(canopy, {0xf2, 0xf2, 0xf2}));
    std::vector<Point> panel;
    Arc(panel, {284, 178}, 112, 60, 120, 12);
    panel.push_back({284, 178});
    s.push_back(Solid(panel, {0xe8, 0x4a, 0x3c}));
    // Lines from the canopy's rim to the car's roof.
    for (const auto& [from, to] : std::array<std::pair<Point, Point>, 3>{
             {{{176, 178}, {252, 290}}, {{284, 178}, {284, 288}}, {{392, 178}, {316, 290}}}})
      s.push_back(Solid(Line(from, to, 6), {0x24, 0x24, 0x30}));
    // The car: body, cabin, window, wheels.
    s.push_back(Solid(RoundedSquare(204, 312, 364, 356, 14), {0xe8, 0x4a, 0x3c}));
    s.push_back(Solid({{236, 314}, {252, 284}, {320, 284}, {340, 314}}, {0xe8, 0x4a, 0x3c}));
    s.push_back(Solid({{252, 310}, {262, 292}, {312, 292}, {326, 310}}, {0xbf, 0xe3, 0xff}));
    for (const float x : {240.0f, 328.0f}) {
      s.push_back(Solid(Circle({x, 358}, 22), {0x24, 0x24, 0x30}));
      s.push_back(Solid(Circle({x, 358}, 9), {0xc8, 0xc8, 0xd0}));
    }
    for (Shape& shape : s) Bound(shape);
    return s;
  }();
  return shapes;
}

// Even-odd rule: the shapes are simple polygons, so it is their inside.
bool Inside(const std::vector<Point>& polygon, float x, float y) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Point& a = polygon[i];
    const Point& b = polygon[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

Colour ColourAt(const Shape& shape, float y) {
  if (!shape.Gradient()) return shape.top;
  const float t = std::clamp((y - shape.y0) / (shape.y1 - shape.y0), 0.0f, 1.0f);
  auto mix = [t](std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(std::lround(float(a) + (float(b) - float(a)) * t));
  };
  return {mix(shape.top.r, shape.bottom.r), mix(shape.top.g, shape.bottom.g),
          mix(shape.top.b, shape.bottom.b)};
}

std::string Hex(Colour c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

std::vector<std::uint8_t> Draw(int size) {
  // 4 x 4 samples a pixel smooth the edges; each sample takes the colour of the topmost shape.
  constexpr int kSamples = 4;
  std::vector<std::uint8_t> rgba(std::size_t(size) * std::size_t(size) * 4, 0);
  const float unit = kIconUnits / float(size * kSamples);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const float x = (float(px * kSamples + sx) + 0.5f) * unit;
          const float y = (float(py * kSamples + sy) + 0.5f) * unit;
          const auto& shapes = Shapes();
          for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
            if (y < it->minY || y >= it->maxY || x < it->minX || x > it->maxX ||
                !Inside(it->points, x, y))
              continue;
            const Colour c = ColourAt(*it, y);
            r += c.r;
            g += c.g;
            b += c.b;
            a += 1;
            break;
          }
        }
      }
      std::uint8_t* out = &rgba[(std::size_t(py) * std::size_t(size) + std::size_t(px)) * 4];
      if (a > 0) {
        out[0] = static_cast<std::uint8_t>(std::lround(r / a));
        out[1] = static_cast<std::uint8_t>(std::lround(g / a));
        out[2] = static_cast<std::uint8_t>(std::lround(b / a));
      }
      out[3] = static_cast<std::uint8_t>(std::lround(a * 255 / (kSamples * kSamples)));
    }
  }
  return rgba;
}

std::string Svg() {
  const std::string units = Number(kIconUnits);
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      units + "\" height=\"" + units + "\" viewBox=\"0 0 " + units + " " + units + "\">\n";
  int gradients = 0;
  for (const Shape& shape : Shapes()) {
    std::string fill = Hex(shape.top);
    if (shape.Gradient()) {
      const std::string id = "g" + std::to_string(gradients++);
      svg += "  <linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" +
             Number(shape.y0) + "\" x2=\"0\" y2=\"" + Number(shape.y1) +
             "\">\n    <stop offset=\"0\" " + "stop-color=\"" + Hex(shape.top) +
             "\"/>\n    <stop offset=\"1\" stop-color=\"" + Hex(shape.bottom) +
             "\"/>\n  </linearGradient>\n";
      fill = "url(#" + id + ")";
    }
    svg += "  <polygon fill=\"" + fill + "\" points=\"";
    for (std::size_t i = 0; i < shape.points.size(); ++i)
      svg += (i ? " " : "") + Number(shape.points[i].x) + "," + Number(shape.points[i].y);
    svg += "\"/>\n";
  }
  return svg + "</svg>\n";
}

}  // namespace game_icon

std::vector<std::uint8_t> DrawGameIcon(int size) {
  return game_icon::Draw(size);
}

std::string GameIconSvg() {
  return game_icon::Svg();
}

}  // namespace skyramp
