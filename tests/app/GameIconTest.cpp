/*
 * Checks that the drawn icon and its SVG text keep their agreed shape and are repeatable. Raster
 * sizes are probed at a few alpha values, then the SVG is parsed and its root attributes, polygon
 * count and first fill are compared.
 */
#include "app/GameIcon.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace skyramp {
namespace {

// The icon's rounded square: transparent corners, opaque middle, at every size it is drawn.
TEST(GameIcon, EverySizeIsTheSameDrawingAndTheSvgIsItsOutline) {
  for (const int size : {48, 64, 256}) {
    const auto rgba = DrawGameIcon(size);
    ASSERT_EQ(rgba.size(), std::size_t(size * size * 4));
    // Pixels lie row by row, four bytes each, with alpha last: at size 48, (24, 2) reads byte (2 *
    // 48 + 24) * 4 + 3 = 483.
    auto alpha = [&](int x, int y) { return rgba[(std::size_t(y) * size + x) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 0) << size;
    EXPECT_EQ(alpha(size - 1, size - 1), 0) << size;
    EXPECT_EQ(alpha(size / 2, size / 2), 255) << size;
    EXPECT_EQ(alpha(size / 2, size / 20), 255) << size << ": the top edge is straight";
    EXPECT_EQ(DrawGameIcon(size), rgba) << size << ": the same pixels every time";
  }
  pugi::xml_document svg;
  ASSERT_TRUE(svg.load_string(GameIconSvg().c_str()));
  const pugi::xml_node root = svg.child("svg");
  EXPECT_STREQ(root.attribute("viewBox").value(), "0 0 512 512");
  EXPECT_STREQ(root.attribute("xmlns").value(), "http://www.w3.org/2000/svg");
  const auto polygons = root.children("polygon");
  EXPECT_GT(std::distance(polygons.begin(), polygons.end()), 10);
  EXPECT_STREQ(root.child("polygon").attribute("fill").value(), "url(#g0)") << "the sky";
  EXPECT_EQ(GameIconSvg(), GameIconSvg());
}

}  // namespace
}  // namespace skyramp
