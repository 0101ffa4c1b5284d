/*
 * Checks XML helpers that work on offsets in the source text: where an element ends, what may
 * stand beside the root, and how attribute values are escaped.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "util/XmlSource.h"

namespace {

TEST(XmlSource, AnElementEndsAtItsOwnEndTag) {
  // Each text holds one element at its start and "|" just past its end.
  for (const std::string text : {
           R"(<a x=">" y='/>' />|<b/>)",
           "<a><!-- </a> <a> --><b/><![CDATA[</a>]]><?pi </a>?></a>|</a>",
           "<a\n  x=\"1\"\n  >\n<a><a/></a>\n</a >|",
           "<m:a><m:a></m:a></m:a>|",
       }) {
    const auto end = xml_source::ElementEnd(text, 0);
    ASSERT_TRUE(end) << text;
    EXPECT_EQ(*end, text.find('|')) << text;
  }
  // An unclosed child and an unclosed quote both give no end.
  EXPECT_FALSE(xml_source::ElementEnd("<a><b></a>", 0));
  EXPECT_FALSE(xml_source::ElementEnd("<a x=\"1>", 0));
}

TEST(XmlSource, OnlyCommentsAndInstructionsMayStandBesideTheRoot) {
  for (const std::string text : {
           "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!DOCTYPE m [\n<!ENTITY e \"<x>\">\n<!-- ] > "
           "-->\n]>\n<m/>\r\n",
           "<m/><!-- <x/> --><?pi <x/>?>\n\t ",
       })
    EXPECT_EQ(xml_source::StrayTopLevelContent(text), std::nullopt) << text;
  // Each number is the offset of the first stray character: "<m></m>" and a line break take 8, so
  // "text" starts at 8. The text with a null character states its length, or it would stop there.
  const std::pair<std::string, std::size_t> stray[] = {
      {"<m/><x/>", 4},
      {"<m></m>\ntext", 8},
      {"text<m/>", 0},
      {"<m/>]]>", 4},
      {std::string("<m/>\0<x/>", 9), 4},
      {"<m/><!-- unended", 4},
      {"<m/>\n</m>", 5},
  };
  for (const auto& [text, offset] : stray)
    EXPECT_EQ(xml_source::StrayTopLevelContent(text), offset) << text;
}

TEST(XmlSource, AnEscapedValueReadsBackAsItself) {
  // Tab and line breaks become character references because XML parsers turn the raw characters
  // into spaces in attribute values.
  EXPECT_EQ(xml_source::EscapedAttributeValue("a&b<c>\"d'\t\n\r", '"'),
            "a&amp;b&lt;c&gt;&quot;d'&#9;&#10;&#13;");
  // Only the quote that encloses the value is escaped.
  EXPECT_EQ(xml_source::EscapedAttributeValue("\"d'", '\''), "\"d&apos;");
}

}  // namespace
