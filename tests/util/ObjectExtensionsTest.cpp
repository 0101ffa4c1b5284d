/*
 * Tests the type checks and the cloning of objects, along with the path accessor of a resource
 * entry and two constants. Cloning goes through XML: an object writes its fields to a node and a
 * new one reads them back, so Inventory supplies both halves and holds one field of each kind
 * under test. Its own nested list makes the round trip recursive.
 */
#include <gtest/gtest.h>

#include "util/Constants.h"
#include "util/ObjectExtensions.h"
#include "util/ResourcesObject.h"

namespace {

struct Shape {
  // A virtual member makes Shape polymorphic, which run-time type tests through a base pointer
  // rely on.
  virtual ~Shape() = default;
};
struct Circle : Shape {};
struct Square : Shape {};

struct Inventory {
  std::string owner;
  int coins = 0;
  float weight = 0;
  bool locked = false;
  Decimal price;
  std::vector<std::string> items;
  // std::vector may be declared with the still incomplete Inventory since C++17.
  std::vector<Inventory> nested;

  // Each name written here must match the one in ReadXml, and a new field has to be added to both.
  void WriteXml(pugi::xml_node& node) const {
    WriteXmlField(node, "owner", owner);
    WriteXmlField(node, "coins", coins);
    WriteXmlField(node, "weight", weight);
    WriteXmlField(node, "locked", locked);
    WriteXmlField(node, "price", price);
    WriteXmlField(node, "items", items);
    WriteXmlField(node, "nested", nested);
  }
  // The chain stops at the first field that fails, leaving the later ones at their previous
  // values, and returns false.
  bool ReadXml(const pugi::xml_node& node) {
    return ReadXmlField(node, "owner", owner) && ReadXmlField(node, "coins", coins) &&
           ReadXmlField(node, "weight", weight) && ReadXmlField(node, "locked", locked) &&
           ReadXmlField(node, "price", price) && ReadXmlField(node, "items", items) &&
           ReadXmlField(node, "nested", nested);
  }
};

TEST(ObjectExtensions, TypeTestsAndViews) {
  Circle circle;
  Shape* shape = &circle;
  EXPECT_TRUE(ObjectExtensions::IsA<Circle>(shape));
  EXPECT_TRUE(ObjectExtensions::IsA<Shape>(&circle));
  EXPECT_TRUE(ObjectExtensions::IsNotA<Square>(shape));
  // A null pointer is of no type, not even its declared one.
  EXPECT_FALSE(ObjectExtensions::IsA<Circle>(static_cast<Shape*>(nullptr)));
  EXPECT_EQ(ObjectExtensions::As<Circle>(shape), &circle);
  EXPECT_EQ(ObjectExtensions::As<Square>(shape), nullptr);
  EXPECT_TRUE(ObjectExtensions::HasValue(shape));
  EXPECT_FALSE(ObjectExtensions::HasValue(static_cast<Shape*>(nullptr)));
}

TEST(ObjectExtensions, CloneIsADeepCopyThroughXml) {
  // The quotes and angle brackets need escaping in XML, and the empty item must come back as an
  // item instead of vanishing.
  Inventory original{"Ada <&> \"quoted\"", -3, 0.1f, true, 12.345_dec, {"key", ""}, {}};
  original.nested.push_back({"child", 1, 2.5f, false, 0.5_dec, {"x"}, {}});
  auto copy = ObjectExtensions::Clone(&original);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->owner, original.owner);
  EXPECT_EQ(copy->coins, -3);
  EXPECT_EQ(copy->weight, 0.1f);  // floats come back bit for bit
  EXPECT_TRUE(copy->locked);
  EXPECT_EQ(copy->price.ToString(), "12.345");
  EXPECT_EQ(copy->items, original.items);
  ASSERT_EQ(copy->nested.size(), 1u);
  EXPECT_EQ(copy->nested[0].owner, "child");
  // Changing the copy must leave the original's nested list at one item.
  copy->nested[0].items.push_back("y");
  EXPECT_EQ(original.nested[0].items.size(), 1u);  // no sharing

  EXPECT_EQ(ObjectExtensions::Clone(static_cast<const Inventory*>(nullptr)), std::nullopt);
  // A third has no finite binary or decimal form and 1e300 is beyond float, so the text must carry
  // full double precision.
  const std::vector<double> numbers{1.0 / 3, -0.0, 1e300};
  EXPECT_EQ(ObjectExtensions::Clone(&numbers), numbers);
}

TEST(ResourcesObject, PathReadsAndWritesTheStorePath) {
  // The second value is m_Path, the one that Path and SetPath work on.
  ResourcesObject r{"Assets/Resources/GameConfig.asset", "GameConfig"};
  EXPECT_EQ(r.Path(), "GameConfig");
  r.SetPath("Configs/GameConfig");
  EXPECT_EQ(r.m_Path, "Configs/GameConfig");
  EXPECT_STREQ(Constants::k_AndroidManifestPath, "Assets/Plugins/Android/AndroidManifest.xml");
  EXPECT_STREQ(Constants::k_None, "None");
}

}  // namespace
