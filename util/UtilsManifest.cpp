#include "util/UtilsManifest.h"

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <system_error>

#include <unistd.h>

#include "engine/core/Log.h"
#include "util/TextSplices.h"
#include "util/XmlName.h"
#include "util/XmlSource.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_doctype;

std::string_view LocalName(std::string_view name) {
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool IsElement(const pugi::xml_node& node, std::string_view localName) {
  return node.type() == pugi::node_element && LocalName(node.name()) == localName;
}

// An XPath step matching elements by local name, whatever their prefix.
std::string Descendants(std::string_view localName) {
  return "descendant::*[local-name()='" + std::string(localName) + "']";
}

bool HoldsControlCharacter(std::string_view text) {
  // XML 1.0 has no form, not even a character reference, for control characters other than
  // tab, line feed and carriage return: a value holding one would make the saved file unreadable.
  return std::any_of(text.begin(), text.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
  });
}

bool IsLineSpace(char c) {
  return c == ' ' || c == '\t';
}

ManifestResult Status(ManifestStatus status) {
  return {status, {}};
}

struct ManifestProblem {
  std::size_t offset;
  std::string what;
};

// Why `text` is not a manifest, if it is not one, having parsed it into `document`.
std::optional<ManifestProblem> FindProblem(pugi::xml_document& document, const std::string& text) {
  const pugi::xml_parse_result parsed =
      document.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
  if (!parsed)
    return ManifestProblem{static_cast<std::size_t>(parsed.offset), parsed.description()};
  const pugi::xml_node root = document.document_element();
  if (!IsElement(root, "manifest")) return ManifestProblem{0, "the root element is not <manifest>"};
  // The parser stops at a NUL byte and passes over text and elements after the root element.
  if (const auto stray = xml_source::StrayTopLevelContent(text))
    return ManifestProblem{*stray, *stray < static_cast<std::size_t>(root.offset_debug())
                                       ? "content before the root element"
                                       : "content after the root element"};
  return std::nullopt;
}

// A manifest file read into memory. Operations find what to change through the parsed
// document and change it as splices of the file's own bytes, so a save writes back everything
// outside the edit as it was: declaration, processing instructions, comments, entity
// references, byte-order mark, line endings and indentation.
class LoadedManifest {
 public:
  explicit LoadedManifest(const std::string& path) : path_(path) {}

  // Missing or Malformed (with its one error line), else Done.
  ManifestStatus Load() {
    std::error_code ec;
    if (!fs::is_regular_file(path_, ec)) {
      sky::Log::Error("AndroidManifest: no manifest file " + path_);
      return ManifestStatus::Missing;
    }
    std::ifstream in(path_, std::ios::binary);
    text_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      sky::Log::Error("AndroidManifest: couldn't read " + path_);
      return ManifestStatus::Missing;
    }
    if (const std::optional<ManifestProblem> problem = FindProblem(document_, text_)) {
      Malformed(problem->offset, problem->what);
      return ManifestStatus::Malformed;
    }
    return ManifestStatus::Done;
  }

  pugi::xml_node Root() const { return document_.document_element(); }

  // name="value", the value escaped, for a new attribute or element.
  std::string Attribute(std::string_view name, std::string_view value) {
    return std::string(name) + "=\"" + Escaped(value, '"') + "\"";
  }

  // Sets the attribute `name` of `element`, or adds it after the others when it has none.
  void SetAttribute(const pugi::xml_node& element, std::string_view name, std::string_view value) {
    const auto tag = StartTagOf(element);
    if (!tag) return;
    for (const xml_source::AttributeSpan& attribute : tag->attributes) {
      if (attribute.name != name) continue;
      splices_.Replace(attribute.valueBegin, attribute.valueEnd, Escaped(value, attribute.quote));
      return;
    }
    AppendAttribute(element, name, value);
  }

  // Adds name="value" after the element's last attribute, on a line of its own when that one is.
  void AppendAttribute(const pugi::xml_node& element, std::string_view name,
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

  // Adds name="value" right after the element's name.
  void PrependAttribute(const pugi::xml_node& element, std::string_view name,
                        std::string_view value) {
    if (const auto tag = StartTagOf(element))
      splices_.Insert(tag->nameEnd, " " + Attribute(name, value));
  }

  // Removes each attribute whose name is `doomed`, with the space before it; how many.
  std::size_t RemoveAttributes(const pugi::xml_node& element,
                               const std::function<bool(std::string_view name)>& doomed) {
    const auto tag = StartTagOf(element);
    if (!tag) return 0;
    std::size_t removed = 0;
    for (const xml_source::AttributeSpan& attribute : tag->attributes) {
      if (!doomed(attribute.name)) continue;
      splices_.Replace(attribute.begin - SpaceBefore(attribute.begin).size(),
                       attribute.valueEnd + 1, {});
      ++removed;
    }
    return removed;
  }

  // Removes the element, with its line when it stands on lines of its own.
  void RemoveElement(const pugi::xml_node& element) {
    const auto begin = BeginOf(element);
    const auto end = begin ? xml_source::ElementEnd(text_, *begin) : std::nullopt;
    if (!end) return Unlocated(element);
    std::size_t lineEnd = *end;
    while (lineEnd < text_.size() && (IsLineSpace(text_[lineEnd]) || text_[lineEnd] == '\r'))
      ++lineEnd;
    if (IndentOf(*begin) && (lineEnd == text_.size() || text_[lineEnd] == '\n'))
      return splices_.Replace(*begin - IndentOf(*begin)->size(),
                              std::min(lineEnd + 1, text_.size()), {});
    splices_.Replace(*begin, *end, {});
  }

  // Adds `child` (an element's text) as the last child of `parent`, on a line of its own
  // indented as its siblings are when the parent's end tag stands on a line of its own.
  void AppendChild(const pugi::xml_node& parent, const std::string& child) {
    const auto tag = StartTagOf(parent);
    const auto end = tag ? xml_source::ElementEnd(text_, tag->begin) : std::nullopt;
    if (!end) return Unlocated(parent);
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

  // The file with every change made, written beside it, then renamed over it.
  ManifestStatus Save() const {
    if (unstorable_) {
      sky::Log::Error("AndroidManifest: a value holds a control character XML cannot store; " +
                      path_ + " is unchanged");
      return ManifestStatus::BadArgument;
    }
    const std::string text = splices_.AppliedTo(text_);
    pugi::xml_document reread;
    if (unlocated_ || FindProblem(reread, text)) {
      sky::Log::Error("AndroidManifest: couldn't change " + path_ +
                      " without rewriting the rest of it; it is unchanged");
      return ManifestStatus::WriteFailed;
    }
    return Write(text);
  }

 private:
  void Malformed(std::size_t offset, const std::string& what) const {
    offset = std::min(offset, text_.size());
    const auto line =
        1 + std::count(text_.begin(), text_.begin() + static_cast<long>(offset), '\n');
    sky::Log::Error(path_ + ":" + std::to_string(line) + ": malformed manifest: " + what);
  }

  // Where the element's '<' lies in the file's bytes, from the parser's record of its name.
  std::optional<std::size_t> BeginOf(const pugi::xml_node& element) const {
    const std::ptrdiff_t name = element.offset_debug();
    if (name < 1 || static_cast<std::size_t>(name) > text_.size() || text_[name - 1] != '<')
      return std::nullopt;
    return static_cast<std::size_t>(name - 1);
  }

  std::optional<xml_source::StartTag> StartTagOf(const pugi::xml_node& element) {
    const auto begin = BeginOf(element);
    auto tag = begin ? xml_source::ReadStartTag(text_, *begin) : std::nullopt;
    if (!tag) Unlocated(element);
    return tag;
  }

  // Should the parser and the bytes ever disagree, nothing is saved.
  void Unlocated(const pugi::xml_node& element) {
    sky::Log::Error("AndroidManifest: couldn't find <" + std::string(element.name()) + "> in " +
                    path_);
    unlocated_ = true;
  }

  // The spaces, tabs and line breaks right before `pos`.
  std::string_view SpaceBefore(std::size_t pos) const {
    std::size_t from = pos;
    while (from > 0 &&
           (IsLineSpace(text_[from - 1]) || text_[from - 1] == '\n' || text_[from - 1] == '\r'))
      --from;
    return std::string_view(text_).substr(from, pos - from);
  }

  // The spaces and tabs from the start of `pos`'s line to `pos`, when there is nothing else.
  std::optional<std::string> IndentOf(std::size_t pos) const {
    const std::size_t lineStart = pos == 0 ? 0 : text_.rfind('\n', pos - 1) + 1;
    const std::string indent = text_.substr(lineStart, pos - lineStart);
    if (!std::all_of(indent.begin(), indent.end(), IsLineSpace)) return std::nullopt;
    return indent;
  }

  // The indentation of the parent's last child element; without one, the parent's own and one
  // step more, the step being the parent's below its own parent.
  std::string ChildIndent(const pugi::xml_node& parent, const std::string& parentIndent) const {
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
  std::string LineEnding() const {
    const std::size_t newline = text_.find('\n');
    return newline != std::string::npos && newline > 0 && text_[newline - 1] == '\r' ? "\r\n"
                                                                                     : "\n";
  }

  std::string Escaped(std::string_view value, char quote) {
    unstorable_ = unstorable_ || HoldsControlCharacter(value);
    return xml_source::EscapedAttributeValue(value, quote);
  }

  ManifestStatus Write(const std::string& text) const {
    std::error_code ec;
    fs::path target(path_);
    // Through a link, the file it names is replaced and the link stays.
    if (fs::is_symlink(target, ec))
      if (fs::path real = fs::canonical(target, ec); !ec) target = real;
    const fs::path temporary = target.parent_path() / ("." + target.filename().string() + ".tmp-" +
                                                       std::to_string(::getpid()));
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      out << text;
      out.close();
      if (!out) {
        if (fs::is_regular_file(temporary, ec)) fs::remove(temporary, ec);
        sky::Log::Error("AndroidManifest: couldn't write " + temporary.string() + "; " + path_ +
                        " is unchanged");
        return ManifestStatus::WriteFailed;
      }
    }
    fs::permissions(temporary, fs::status(target, ec).permissions(), ec);  // keep the file's mode
    fs::rename(temporary, target, ec);
    if (ec) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      sky::Log::Error("AndroidManifest: couldn't replace " + path_ + ": " + ec.message());
      return ManifestStatus::WriteFailed;
    }
    return ManifestStatus::Done;
  }

  const std::string& path_;
  std::string text_;
  pugi::xml_document document_;
  TextSplices splices_;
  bool unstorable_ = false;
  bool unlocated_ = false;
};

// The first meta-data element below the root that the selection's attribute test picks; an
// empty node when none does, nullopt (with an error line) when the test does not parse.
std::optional<pugi::xml_node> SelectMetaData(const LoadedManifest& manifest,
                                             const ManifestSelection& selection) {
  try {
    pugi::xpath_variable_set variables;
    if (selection.boundName) variables.set("name", selection.boundName->c_str());
    const pugi::xpath_query query((Descendants("meta-data") + "[@" + selection.test + "]").c_str(),
                                  &variables);
    return query.evaluate_node(manifest.Root()).node();
  } catch (const pugi::xpath_exception& e) {
    sky::Log::Error("AndroidManifest: bad attribute test '" + selection.test + "': " + e.what());
    return std::nullopt;
  }
}

pugi::xml_node FirstNamed(const LoadedManifest& manifest, std::string_view element,
                          const std::string& name) {
  pugi::xpath_variable_set variables;
  variables.set("name", name.c_str());
  const pugi::xpath_query query((Descendants(element) + "[@android:name=$name]").c_str(),
                                &variables);
  return query.evaluate_node(manifest.Root()).node();
}

bool AnyAttributeValueContains(const pugi::xml_node& root, const std::string& text) {
  const pugi::xml_node found = root.find_node([&](const pugi::xml_node& n) {
    if (n.type() != pugi::node_element) return false;
    for (const pugi::xml_attribute& a : n.attributes())
      if (std::string_view(a.value()).find(text) != std::string_view::npos) return true;
    return false;
  });
  return static_cast<bool>(found);
}

// Attributes the operations create are in the Android namespace: the root declares it.
void DeclareAndroidNamespace(LoadedManifest& manifest) {
  if (!manifest.Root().attribute("xmlns:android"))
    manifest.AppendAttribute(manifest.Root(), "xmlns:android",
                             AndroidManifestFile::kAndroidNamespace);
}

// The ads SDK key is a secret: log lines name its meta-data but never show its value.
std::string Shown(const std::string& metaDataName, const std::string& value) {
  return metaDataName == AndroidManifestFile::kAdsSdkKeyName ? "(hidden)" : value;
}

bool LocalNameContains(const pugi::xml_attribute& attribute, const std::string& text) {
  return LocalName(attribute.name()).find(text) != std::string_view::npos;
}

// Loads the file and runs `operation` on it; a file that cannot be read is its own result.
template <class Operation>
ManifestResult OnManifest(const std::string& path, Operation&& operation) {
  LoadedManifest manifest(path);
  if (const ManifestStatus loaded = manifest.Load(); loaded != ManifestStatus::Done)
    return Status(loaded);
  return operation(manifest);
}

// Saves the changed manifest and, once it is saved, logs `line`.
ManifestResult SaveAndLog(LoadedManifest& manifest, const std::string& line) {
  const ManifestStatus saved = manifest.Save();
  if (saved == ManifestStatus::Done) sky::Log::Error(line);
  return Status(saved);
}

pugi::xml_node FirstApplication(const LoadedManifest& manifest, const std::string& path) {
  const pugi::xml_node application = manifest.Root().find_node(
      [](const pugi::xml_node& n) { return IsElement(n, "application"); });
  if (!application) sky::Log::Error("AndroidManifest: no <application> element in " + path);
  return application;
}

}  // namespace

std::string ManifestSelection::Shown() const {
  return boundName ? "android:name='" + *boundName + "'" : test;
}

ManifestResult AndroidManifestFile::FetchData(const ManifestSelection& selection) const {
  return OnManifest(path_, [&](LoadedManifest& manifest) -> ManifestResult {
    const auto element = SelectMetaData(manifest, selection);
    if (!element) return Status(ManifestStatus::BadArgument);
    const std::string value = element->attribute("android:value").value();
    if (!value.empty())
      sky::Log::Error("AndroidManifest fetched succesfully. Node: " + selection.Shown() +
                      " Value: " + Shown(element->attribute("android:name").value(), value));
    else
      sky::Log::Error("AndroidManifest couldn't fetch: " + selection.Shown() + ", got: " + value);
    return {*element ? ManifestStatus::Done : ManifestStatus::NothingMatched, value};
  });
}

ManifestResult AndroidManifestFile::SaveData(const std::string& value,
                                             const ManifestSelection& selection) const {
  return OnManifest(path_, [&](LoadedManifest& manifest) {
    const auto element = SelectMetaData(manifest, selection);
    if (!element) return Status(ManifestStatus::BadArgument);
    pugi::xml_attribute current = element->attribute("android:value");
    if (!current) return Status(ManifestStatus::NothingMatched);
    if (value == current.value()) return Status(ManifestStatus::Done);
    manifest.SetAttribute(*element, "android:value", value);
    return SaveAndLog(manifest,
                      "AndroidManifest saved succesfully, Node: " + selection.Shown() +
                          " Value: " + Shown(element->attribute("android:name").value(), value));
  });
}

ManifestResult AndroidManifestFile::AttributionExists(const std::string& text) const {
  return OnManifest(path_, [&](LoadedManifest& manifest) {
    return Status(AnyAttributeValueContains(manifest.Root(), text)
                      ? ManifestStatus::Done
                      : ManifestStatus::NothingMatched);
  });
}

ManifestResult AndroidManifestFile::PackageName() const {
  return OnManifest(path_, [&](LoadedManifest& manifest) -> ManifestResult {
    const pugi::xml_attribute package = manifest.Root().attribute("package");
    return {package ? ManifestStatus::Done : ManifestStatus::NothingMatched, package.value()};
  });
}

ManifestResult AndroidManifestFile::UpdatePackageName(const std::string& packageName) const {
  return OnManifest(path_, [&](LoadedManifest& manifest) {
    if (packageName.empty()) return Status(ManifestStatus::NothingMatched);
    const pugi::xml_attribute package = manifest.Root().attribute("package");
    if (package && packageName == package.value()) return Status(ManifestStatus::Done);
    if (package)
      manifest.SetAttribute(manifest.Root(), "package", packageName);
    else
      manifest.PrependAttribute(manifest.Root(), "package", packageName);
    return SaveAndLog(manifest,
                      "AndroidManifest saved succesfully, New PackageName: " + packageName);
  });
}

ManifestResult AndroidManifestFile::AddNode(const std::string& name,
                                            const std::string& value) const {
  return OnManifest(path_, [&](LoadedManifest& manifest) {
    if (AnyAttributeValueContains(manifest.Root(), name))
      return Status(ManifestStatus::NothingMatched);
    pugi::xml_node application = FirstApplication(manifest, path_);
    if (!application) return Status(ManifestStatus::NothingMatched);
    DeclareAndroidNamespace(manifest);
    manifest.AppendChild(application, "<meta-data " + manifest.Attribute("android:name", name) +
                                          " " + manifest.Attribute("android:value", value) + " />");
    return SaveAndLog(manifest, "AndroidManifest: Created New Node, Name: " + name +
                                    " Value: " + Shown(name, value));
  });
}

ManifestResult AndroidManifestFile::AddAttribute(const std::string& name,
                                                 const std::string& value) const {
  if (!IsXmlLocalName(name)) {
    sky::Log::Error("AndroidManifest: '" + name + "' is not an attribute name");
    return Status(ManifestStatus::BadArgument);
  }
  return OnManifest(path_, [&](LoadedManifest& manifest) {
    pugi::xml_node application = FirstApplication(manifest, path_);
    if (!application) return Status(ManifestStatus::NothingMatched);
    for (const pugi::xml_attribute& a : application.attributes())
      if (LocalNameContains(a, name)) return Status(ManifestStatus::NothingMatched);
    DeclareAndroidNamespace(manifest);
    manifest.AppendAttribute(application, "android:" + name, value);
    return SaveAndLog(manifest,
                      "AndroidManifest: Added " + name + ":" + value + " to AndroiodManifest.xml");
  });
}

ManifestResult AndroidManifestFile::RemoveApplicationAttributes(const std::string& name) const {
  return OnManifest(path_, [&](LoadedManifest& manifest) {
    std::size_t removed = 0;
    for (const pugi::xpath_node& found :
         manifest.Root().parent().select_nodes(Descendants("application").c_str())) {
      removed += manifest.RemoveAttributes(found.node(), [&](std::string_view attribute) {
        return LocalName(attribute).find(name) != std::string_view::npos;
      });
    }
    if (removed == 0) return Status(ManifestStatus::NothingMatched);
    return SaveAndLog(manifest, "AndroidManifest: Removed " + name + " from AndroiodManifest.xml");
  });
}

ManifestResult AndroidManifestFile::RemoveNamedElements(const std::string& name) const {
  return OnManifest(path_, [&](LoadedManifest& manifest) {
    const pugi::xml_node activity = FirstNamed(manifest, "activity", name);
    const pugi::xml_node metaData = FirstNamed(manifest, "meta-data", name);
    if (!activity && !metaData) return Status(ManifestStatus::NothingMatched);
    // When one holds the other, the inner one goes with the outer one.
    if (activity) manifest.RemoveElement(activity);
    if (metaData) manifest.RemoveElement(metaData);
    return SaveAndLog(manifest, "AndroidManifest saved succesfully, Removed Attribute: " + name);
  });
}
