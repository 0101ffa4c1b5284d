#include "util/XmlTextEditor.h"

#include <algorithm>

namespace {

bool IsLineSpace(char c) {
  return c == ' ' || c == '\t';
}

// XML 1.0 has no form, not even a character reference, for control characters other than tab,
// line feed and carriage return: a value holding one would make the saved file unreadable.
bool HoldsControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
  });
}

}  // namespace

std::string XmlTextEditor::Attribute(std::string_view name, std::string_view value) {
  return std::string(name) + "=\"" + Escaped(value, '"') + "\"";
}

void XmlTextEditor::SetAttribute(const pugi::xml_node& element, std::string_view name,
                                 std::string_view value) {
  const auto tag = StartTagOf(element);
  if (!tag) return;
  for (const xml_source::AttributeSpan& attribute : tag->attributes) {
    if (attribute.name != name) continue;
    splices_.Replace(attribute.valueBegin, attribute.valueEnd, Escaped(value, attribute.quote));
    return;
  }
  MarkUnlocated(element);
}

void XmlTextEditor::AppendAttribute(const pugi::xml_node& element, std::string_view name,
                                    std::string_view value) {
  const auto tag = StartTagOf(element);
  if (!tag) return;
  if (tag->attributes.empty()) return PrependAttribute(element, name, value);
  const xml_source::AttributeSpan& last = tag->attributes.back();
  const std::string_view space = SpaceBefore(last.begin);
  const std::string separator =
      space.find('\n') == std::string_view::npos ? " " : std::string(space);
  splices_.Insert(last.valueEnd + 1, separator + Attribute(name, value));
}

void XmlTextEditor::PrependAttribute(const pugi::xml_node& element, std::string_view name,
                                     std::string_view value) {
  if (const auto tag = StartTagOf(element))
    splices_.Insert(tag->nameEnd, " " + Attribute(name, value));
}

std::size_t XmlTextEditor::RemoveAttributes(
    const pugi::xml_node& element, const std::function<bool(std::string_view name)>& doomed) {
  const auto tag = StartTagOf(element);
  if (!tag) return 0;
  std::size_t removed = 0;
  for (const xml_source::AttributeSpan& attribute : tag->attributes) {
    if (!doomed(attribute.name)) continue;
    splices_.Replace(attribute.begin - SpaceBefore(attribute.begin).size(), attribute.valueEnd + 1,
                     {});
    ++removed;
  }
  return removed;
}

void XmlTextEditor::RemoveElement(const pugi::xml_node& element) {
  const auto begin = BeginOf(element);
  const auto end = begin ? xml_source::ElementEnd(text_, *begin) : std::nullopt;
  if (!end) return MarkUnlocated(element);
  std::size_t lineEnd = *end;
  while (lineEnd < text_.size() && (IsLineSpace(text_[lineEnd]) || text_[lineEnd] == '\r'))
    ++lineEnd;
  const std::optional<std::string> indent = IndentOf(*begin);
  if (indent && (lineEnd == text_.size() || text_[lineEnd] == '\n'))
    return splices_.Replace(*begin - indent->size(), std::min(lineEnd + 1, text_.size()), {});
  splices_.Replace(*begin, *end, {});
}

void XmlTextEditor::AppendChild(const pugi::xml_node& parent, const std::string& child) {
  const auto tag = StartTagOf(parent);
  const auto end = tag ? xml_source::ElementEnd(text_, tag->begin) : std::nullopt;
  if (!end) return MarkUnlocated(parent);
  const std::string parentIndent = IndentOf(tag->begin).value_or("");
  const std::string childIndent = ChildIndent(parent, parentIndent);
  const std::string name(parent.name());
  if (tag->selfClosing) {
    const std::size_t from = tag->close - SpaceBefore(tag->close).size();
    if (IndentOf(tag->begin))
      return splices_.Replace(from, tag->end,
                              ">" + LineEnding() + childIndent + child + LineEnding() +
                                  parentIndent + "</" + name + ">");
    return splices_.Replace(from, tag->end, ">" + child + "</" + name + ">");
  }
  const std::size_t endTag = text_.rfind("</", *end);
  const std::string_view space = SpaceBefore(endTag);
  if (space.find('\n') == std::string_view::npos) return splices_.Insert(endTag, child);
  splices_.Insert(endTag - space.size(), LineEnding() + childIndent + child);
}

// Where the element's '<' lies in the file's bytes, from the parser's record of its name.
std::optional<std::size_t> XmlTextEditor::BeginOf(const pugi::xml_node& element) const {
  const std::ptrdiff_t name = element.offset_debug();
  if (name < 1 || static_cast<std::size_t>(name) > text_.size() || text_[name - 1] != '<')
    return std::nullopt;
  return static_cast<std::size_t>(name - 1);
}

std::optional<xml_source::StartTag> XmlTextEditor::StartTagOf(const pugi::xml_node& element) {
  const auto begin = BeginOf(element);
  auto tag = begin ? xml_source::ReadStartTag(text_, *begin) : std::nullopt;
  if (!tag) MarkUnlocated(element);
  return tag;
}

// Should the parser and the bytes ever disagree, nothing is saved.
void XmlTextEditor::MarkUnlocated(const pugi::xml_node& element) {
  if (unlocated_.empty()) unlocated_ = element.name();
}

// The spaces, tabs and line breaks right before `pos`.
std::string_view XmlTextEditor::SpaceBefore(std::size_t pos) const {
  std::size_t from = pos;
  while (from > 0 &&
         (IsLineSpace(text_[from - 1]) || text_[from - 1] == '\n' || text_[from - 1] == '\r'))
    --from;
  return std::string_view(text_).substr(from, pos - from);
}

// The spaces and tabs from the start of `pos`'s line to `pos`, when there is nothing else.
std::optional<std::string> XmlTextEditor::IndentOf(std::size_t pos) const {
  // With no line feed before it, rfind's npos + 1 is the text's start.
  const std::size_t lineStart = pos == 0 ? 0 : text_.rfind('\n', pos - 1) + 1;
  const std::string indent = text_.substr(lineStart, pos - lineStart);
  if (!std::all_of(indent.begin(), indent.end(), IsLineSpace)) return std::nullopt;
  return indent;
}

// The indentation of the parent's last child element; without one, the parent's own and one
// step more, the step being the parent's below its own parent.
std::string XmlTextEditor::ChildIndent(const pugi::xml_node& parent,
                                       const std::string& parentIndent) const {
  for (pugi::xml_node child = parent.last_child(); child; child = child.previous_sibling()) {
    if (child.type() != pugi::node_element) continue;
    if (const auto begin = BeginOf(child))
      if (const auto indent = IndentOf(*begin)) return *indent;
    break;
  }
  const auto parentBegin = BeginOf(parent.parent());
  const std::string above = parentBegin ? IndentOf(*parentBegin).value_or("") : "";
  if (parentIndent.size() > above.size() && parentIndent.rfind(above, 0) == 0)
    return parentIndent + parentIndent.substr(above.size());
  return parentIndent + (parentIndent.find('\t') != std::string::npos ? "\t" : "    ");
}

// The file's own line ending.
std::string XmlTextEditor::LineEnding() const {
  const std::size_t newline = text_.find('\n');
  return newline != std::string::npos && newline > 0 && text_[newline - 1] == '\r' ? "\r\n" : "\n";
}

std::string XmlTextEditor::Escaped(std::string_view value, char quote) {
  unstorable_ = unstorable_ || HoldsControlCharacter(value);
  return xml_source::EscapedAttributeValue(value, quote);
}
