#pragma once
// Where the parts of a well-formed XML document lie in its bytes, so that an edit can splice new
// text between untouched bytes instead of writing the whole document anew. The functions expect
// text that an XML parser has accepted; on anything else they return nothing rather than guess.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xml_source {

struct AttributeSpan {
  std::size_t begin;       // the first byte of the name
  std::size_t nameEnd;     // just past the name
  std::size_t valueBegin;  // just past the opening quote
  std::size_t valueEnd;    // the closing quote
  char quote;
  std::string_view name;
};

struct StartTag {
  std::size_t begin;    // the '<'
  std::size_t nameEnd;  // just past the element's name
  std::vector<AttributeSpan> attributes;
  std::size_t close;  // the "/>" or the '>' that ends the tag
  bool selfClosing;
  std::size_t end;  // just past the tag
};

// The start tag whose '<' is at `begin`.
std::optional<StartTag> ReadStartTag(std::string_view text, std::size_t begin);
// Just past the element whose start tag begins at `begin` (past its end tag, or its "/>").
std::optional<std::size_t> ElementEnd(std::string_view text, std::size_t begin);
// Where the first thing lies that a document may not hold outside its one root element (a
// second element, text, a NUL byte), if there is one.
std::optional<std::size_t> StrayTopLevelContent(std::string_view text);

// The bytes that stand for `value` in an attribute quoted with `quote`: it reads back as `value`.
std::string EscapedAttributeValue(std::string_view value, char quote);

}  // namespace xml_source
