#pragma once
// Edits a parsed XML document as splices of the bytes it was parsed from, so that every byte
// outside an edit stays as it was: declaration, processing instructions, comments, entity
// references, byte-order mark, line endings, indentation. The nodes given are those of a document
// parsed from the editor's text and left unchanged, whose parser records where each one lies.
#include <pugixml.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "util/TextSplices.h"
#include "util/XmlSource.h"

class XmlTextEditor {
 public:
  explicit XmlTextEditor(const std::string& text) : text_(text) {}

  // name="value", the value escaped, for a new attribute or element.
  std::string Attribute(std::string_view name, std::string_view value);
  // Sets the value of the attribute `name` (the first of that name) that `element` has.
  void SetAttribute(const pugi::xml_node& element, std::string_view name, std::string_view value);
  // Adds name="value" after the element's last attribute, on a line of its own when that one is.
  void AppendAttribute(const pugi::xml_node& element, std::string_view name,
                       std::string_view value);
  // Adds name="value" right after the element's name.
  void PrependAttribute(const pugi::xml_node& element, std::string_view name,
                        std::string_view value);
  // Removes each attribute whose name is `doomed`, with the space before it; how many.
  std::size_t RemoveAttributes(const pugi::xml_node& element,
                               const std::function<bool(std::string_view name)>& doomed);
  // Removes the element, with its lines when it stands on lines of its own. An element inside
  // one removed as well goes with it.
  void RemoveElement(const pugi::xml_node& element);
  // Adds `child` (an element's text) as the last child of `parent`: on a line of its own,
  // indented as its siblings are, when the parent's end tag stands on a line of its own.
  void AppendChild(const pugi::xml_node& parent, const std::string& child);

  // The text with every edit made.
  std::string Edited() const { return splices_.AppliedTo(text_); }
  // Whether a value given holds a character XML 1.0 has no form for, not even a reference.
  bool HoldsUnstorableValue() const { return unstorable_; }
  // The name of an element whose bytes were not where the parser said, should the two ever
  // disagree (the edit is then not to be saved); empty when none.
  const std::string& Unlocated() const { return unlocated_; }

 private:
  std::optional<std::size_t> BeginOf(const pugi::xml_node& element) const;
  std::optional<xml_source::StartTag> StartTagOf(const pugi::xml_node& element);
  void MarkUnlocated(const pugi::xml_node& element);
  std::string_view SpaceBefore(std::size_t pos) const;
  std::optional<std::string> IndentOf(std::size_t pos) const;
  std::string ChildIndent(const pugi::xml_node& parent, const std::string& parentIndent) const;
  std::string LineEnding() const;
  std::string Escaped(std::string_view value, char quote);

  const std::string& text_;
  TextSplices splices_;
  bool unstorable_ = false;
  std::string unlocated_;
};
