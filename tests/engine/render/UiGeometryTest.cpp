/*
 * Checks the triangles built for UI images and the runs parsed from tagged text. The image tests
 * give a draw request to the builder and judge the vertices by total area, outer bounds and
 * texture coordinates, so they do not depend on how a shape is split. The text test compares the
 * runs one after another.
 */
#include <gtest/gtest.h>

#include "engine/render/RichText.h"
#include "engine/render/UiGeometry.h"

namespace sky {
namespace {

// Starts inside out, so the first vertex sets all four edges. With no vertices it stays that way,
// which is why cases of zero area skip the bounds checks.
struct Bounds {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};
Bounds BoundsOf(const std::vector<UiVertex>& v) {
  Bounds b;
  for (const UiVertex& p : v) {
    b.x0 = std::min(b.x0, p.position.x), b.y0 = std::min(b.y0, p.position.y);
    b.x1 = std::max(b.x1, p.position.x), b.y1 = std::max(b.y1, p.position.y);
  }
  return b;
}

TEST(UiGeometryTest, FillAmountCoversThatShareFromItsOrigin) {
  struct Case {
    ImageFill method;
    int origin;
    float amount;
    float area;  // of a 100 x 50 rect at (10, 20)
    Bounds bounds;
  };
  // A radial amount is a share of the turn, not of the area: 0.1 covers about 227 of the 5000
  // square units, while a quarter or half turn from the middle of a side does match its share.
  const Case cases[] = {
      {ImageFill::None, 0, 0.3f, 5000, {10, 20, 110, 70}},  // no fill method: amount ignored
      {ImageFill::Horizontal, 0, 0.25f, 1250, {10, 20, 35, 70}},
      {ImageFill::Horizontal, 1, 0.25f, 1250, {85, 20, 110, 70}},
      {ImageFill::Vertical, 0, 0.4f, 2000, {10, 50, 110, 70}},   // from the bottom
      {ImageFill::Vertical, 1, 0.4f, 2000, {10, 20, 110, 40}},   // from the top
      {ImageFill::Radial360, 2, 0.5f, 2500, {60, 20, 110, 70}},  // top, clockwise: right half
      {ImageFill::Radial360, 0, 0.25f, 1250, {10, 45, 60, 70}},  // bottom, clockwise: to left
      // 36 degrees past the top: the edge meets the top side at tan(36) * 25 right of centre.
      {ImageFill::Radial360, 2, 0.1f, 0.5f * 25 * 18.164f, {60, 20, 78.164f, 45}},
      {ImageFill::Radial360, 2, 1.0f, 5000, {10, 20, 110, 70}},
      {ImageFill::Horizontal, 0, 0.0f, 0, {}},
      {ImageFill::Radial360, 1, -2.0f, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << int(c.method) << " origin " << c.origin << " amount " << c.amount);
    UiImageDraw image;
    image.rect = {10, 20, 100, 50};
    image.fill = c.method;
    image.fillOrigin = c.origin;
    image.fillAmount = c.amount;
    std::vector<UiVertex> out;
    BuildImageTriangles(image, out);
    EXPECT_NEAR(TriangleArea(out), c.area, 0.5f);
    // Nothing to fill must give no vertices at all; triangles of zero area would pass the area
    // check alone. The amount of -2 belongs here too, so negative input counts as 0.
    if (c.area == 0) {
      EXPECT_TRUE(out.empty());
      continue;
    }
    Bounds b = BoundsOf(out);
    EXPECT_NEAR(b.x0, c.bounds.x0, 1e-2f);
    EXPECT_NEAR(b.y0, c.bounds.y0, 1e-2f);
    EXPECT_NEAR(b.x1, c.bounds.x1, 1e-2f);
    EXPECT_NEAR(b.y1, c.bounds.y1, 1e-2f);
  }
}

TEST(UiGeometryTest, CounterClockwiseRadialAndUvsFollowTheCutRect) {
  UiImageDraw image;
  image.rect = {0, 0, 100, 100};
  image.fill = ImageFill::Radial360;
  image.fillOrigin = 2;
  image.fillAmount = 0.25f;
  image.fillClockwise = false;
  std::vector<UiVertex> out;
  BuildImageTriangles(image, out);
  Bounds b = BoundsOf(out);
  EXPECT_NEAR(b.x1, 50, 1e-3f);  // top-left quarter
  EXPECT_NEAR(b.y1, 50, 1e-3f);

  image = {};
  image.rect = {0, 0, 100, 100};
  image.fill = ImageFill::Horizontal;
  image.fillAmount = 0.5f;
  image.uv = {0, 0, 0.5f, 1};
  out.clear();
  BuildImageTriangles(image, out);
  float maxU = 0;
  for (const UiVertex& v : out) maxU = std::max(maxU, v.uv.x);
  // The cut keeps half of a source that itself ends at u 0.5, and 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(maxU, 0.25f);
}

TEST(RichTextTest, TagsStyleRunsAndUnknownTagsStayLiteral) {
  auto runs = ParseRichText("a<color=#ff0000>b<b>c</b></color>d<x>\n<size=20>e</size>",
                            {1, 1, 1, 1}, 10, true);
  // The line break is a run of its own, between "d<x>" and "e".
  ASSERT_EQ(runs.size(), 6u);
  EXPECT_EQ(runs[0].text, "a");
  EXPECT_EQ(runs[1].text, "b");
  EXPECT_EQ(runs[1].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(runs[2].text, "c");
  EXPECT_TRUE(runs[2].bold);
  EXPECT_EQ(runs[3].text, "d<x>");
  EXPECT_EQ(runs[3].color, (Color{1, 1, 1, 1}));
  EXPECT_TRUE(runs[4].lineBreak);
  EXPECT_EQ(runs[5].text, "e");
  EXPECT_EQ(runs[5].size, 20);

  // Plain labels keep tags as text; broken tags stay literal too.
  EXPECT_EQ(ParseRichText("<b>x</b>", {}, 10, false)[0].text, "<b>x</b>");
  EXPECT_EQ(ParseRichText("<color=red>x<size=0>", {}, 10, true)[0].text, "<color=red>x<size=0>");
}

TEST(UiGeometryTest, NineSliceKeepsItsBordersAndStretchesTheMiddle) {
  UiImageDraw image;
  image.texture = Texture::Solid(40, 20, 0xffffffff);
  image.sliceBorder = {10, 4, 6, 8};  // left, top, right, bottom texels
  // Each border texel covers two pixels: 10, 4, 6 and 8 texels become 20, 8, 12 and 16 pixels.
  image.slicePixels = 2;
  image.rect = {0, 0, 200, 100};
  std::vector<UiVertex> out;
  BuildImageTriangles(image, out);
  // Nine patches of two triangles, three vertices each.
  ASSERT_EQ(out.size(), 9u * 6);
  EXPECT_FLOAT_EQ(TriangleArea(out), 200 * 100);
  // The top-left corner: 20 x 8 pixels showing texels 0..10 x 0..4.
  auto at = [&](Vec2 p) {
    for (const UiVertex& v : out)
      if (glm::distance(v.position, p) < 1e-3f) return v.uv;
    ADD_FAILURE() << "no vertex at " << p.x << ", " << p.y;
    return Vec2(-1);
  };
  EXPECT_EQ(at({20, 8}), Vec2(10.0f / 40, 4.0f / 20));
  // The inner corner of the bottom-right patch, pixel (188, 84), shows texture point (0.85, 0.6).
  EXPECT_EQ(at({200 - 12, 100 - 16}), Vec2(1 - 6.0f / 40, 1 - 8.0f / 20));

  // Narrower than its borders: they shrink alike and meet, nothing is drawn inside out.
  image.rect = {0, 0, 16, 100};
  out.clear();
  BuildImageTriangles(image, out);
  // The side borders want 20 + 12 = 32 pixels but have 16, so both are halved to 10 and 6 and meet
  // at x = 10. The top border has room and stays 8 high, hence the vertex looked up next.
  EXPECT_FLOAT_EQ(TriangleArea(out), 16 * 100);
  at({10, 8});
  // No texture: the plain rectangle.
  image.texture = nullptr;
  out.clear();
  BuildImageTriangles(image, out);
  EXPECT_EQ(out.size(), 6u);
}

}  // namespace
}  // namespace sky
