/*
 * Reads and edits an Android manifest. Operations go through OnManifest, which loads and checks
 * the file afresh, then find their target in the parsed document and record any change in the text
 * editor. SaveAndLog has the edited text checked again and written, and logs the change only once
 * that succeeded. The outcome comes back as a status, and an operation that finds nothing to
 * change leaves the file unwritten.
 */
#include "util/UtilsManifest.h"

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/WholeFile.h"
#include "util/XmlName.h"
#include "util/XmlSource.h"
#include "util/XmlTextEditor.h"

namespace {

namespace fs = std::filesystem;

// parse_default drops the declaration, comments and doctype; these flags keep them as nodes of the
// document. document_element() still skips them to reach the root element.
constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_doctype;

// "android:name" gives "name"; a name without a colon comes back whole. The result points into the
// argument's characters, which must outlive it.
std::string_view LocalName(std::string_view name) {
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool IsElement(const pugi::xml_node& node, std::string_view localName) {
  return node.type() == pugi::node_element && LocalName(node.name()) == localName;
}

// An XPath step matching elements by local name, whatever their prefix.
std::string Descendants(std::string_view localName) {
  // The name goes between the quotes unescaped, so it has to be a fixed element name, as the
  // callers pass, and not input. The axis leaves out the node the query starts from.
  return "descendant::*[local-name()='" + std::string(localName) + "']";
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
  // With UTF-8 fixed there is no encoding guess or conversion, so the parser's offsets count bytes
  // of `text`.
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

// A manifest file read into memory. Operations find what to change through the parsed document
// and make the change through the editor, so a save keeps every byte outside the edit.
class LoadedManifest {
 public:
  explicit LoadedManifest(const std::string& path) : path_(path) {}

  // Missing or Malformed (with its one error line), else Done.
  ManifestStatus Load() {
    std::error_code ec;
    // The error_code form doesn't throw: a path that cannot be examined counts as Missing, like a
    // directory or an absent file.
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

  XmlTextEditor& Edit() { return editor_; }

  // The file with every change made, written beside it, then renamed over it.
  ManifestStatus Save() const {
    // All three checks come before the write, so a refused edit leaves the file as it was. This
    // one blames the caller's value; the two below give WriteFailed.
    if (editor_.HoldsUnstorableValue()) {
      sky::Log::Error("AndroidManifest: a value holds a control character XML cannot store; " +
                      path_ + " is unchanged");
      return ManifestStatus::BadArgument;
    }
    if (!editor_.Unlocated().empty()) {
      sky::Log::Error("AndroidManifest: couldn't find <" + editor_.Unlocated() + "> in " + path_ +
                      "; it is unchanged");
      return ManifestStatus::WriteFailed;
    }
    const std::string text = editor_.Edited();
    // Should an edit ever leave a file that does not read as a manifest, it is not saved.
    pugi::xml_document reread;
    // The same check as in Load, so that what is saved can be loaded by the next operation.
    if (FindProblem(reread, text)) {
      sky::Log::Error("AndroidManifest: the edited " + path_ +
                      " would not read as a manifest; it is unchanged");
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

  ManifestStatus Write(const std::string& text) const {
    // A write that fails (a full disk) leaves the file as it was and nothing half written.
    if (auto written = sky::WriteWholeFile(path_, text, "the manifest"); !written) {
      sky::Log::Error("AndroidManifest: " + written.Error().message + "; it is unchanged");
      return ManifestStatus::WriteFailed;
    }
    return ManifestStatus::Done;
  }

  // Only a reference: the caller's string must outlive this object, as the `path` given to
  // OnManifest does.
  const std::string& path_;
  std::string text_;
  pugi::xml_document document_;
  // Initialised from text_, so it has to stay declared after it.
  XmlTextEditor editor_{text_};
};

// The first meta-data element below the root that the selection's attribute test picks; an
// empty node when none does, nullopt (with an error line) when the test does not parse.
std::optional<pugi::xml_node> SelectMetaData(const LoadedManifest& manifest,
                                             const ManifestSelection& selection) {
  try {
    pugi::xpath_variable_set variables;
    // The variable must be in the set before the query is built, as pugixml resolves $name while
    // compiling; a test that uses $name without a bound name throws and ends in the catch below.
    // Binding also lets a name hold quotes without breaking the expression.
    if (selection.boundName) variables.set("name", selection.boundName->c_str());
    // The test "android:name='com.example.key'" makes
    // "descendant::*[local-name()='meta-data'][@android:name='com.example.key']". The first match
    // in document order is taken.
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
  // The attribute's android: prefix is matched as written, because pugixml doesn't resolve
  // namespaces; the element's own prefix doesn't matter.
  const pugi::xpath_query query((Descendants(element) + "[@android:name=$name]").c_str(),
                                &variables);
  return query.evaluate_node(manifest.Root()).node();
}

bool AnyAttributeValueContains(const pugi::xml_node& root, const std::string& text) {
  // find_node walks the descendants depth first but not the node it is called on, so the root's
  // own attributes, such as package, are not searched. Part of a value is enough: "example.key" is
  // found in "com.example.key2".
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
  // Added only when absent, since a second xmlns:android on one element would make the XML
  // ill-formed.
  if (!manifest.Root().attribute("xmlns:android"))
    manifest.Edit().AppendAttribute(manifest.Root(), "xmlns:android",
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
  // Lives for this one operation, so results must own their text; nothing read or edited carries
  // over to the next call.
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
    // An empty node gives an empty attribute, whose value is "", so a failed match needs no check
    // here. The status tells the cases apart: an element without android:value gives Done with an
    // empty value, no element gives NothingMatched.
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
    // Only an existing android:value is changed; a matched element without one is left as it is.
    if (!current) return Status(ManifestStatus::NothingMatched);
    // An equal value is already stored, so the file is not rewritten and nothing is logged.
    if (value == current.value()) return Status(ManifestStatus::Done);
    manifest.Edit().SetAttribute(*element, "android:value", value);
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
    // An absent attribute reads as "" too; the status separates it from package="", which gives
    // Done.
    return {package ? ManifestStatus::Done : ManifestStatus::NothingMatched, package.value()};
  });
}

ManifestResult AndroidManifestFile::UpdatePackageName(const std::string& packageName) const {
  return OnManifest(path_, [&](LoadedManifest& manifest) {
    // Tested after loading, so a missing or malformed file is reported as such even when the name
    // is empty.
    if (packageName.empty()) return Status(ManifestStatus::NothingMatched);
    const pugi::xml_attribute package = manifest.Root().attribute("package");
    if (package && packageName == package.value()) return Status(ManifestStatus::Done);
    if (package)
      manifest.Edit().SetAttribute(manifest.Root(), "package", packageName);
    else
      manifest.Edit().PrependAttribute(manifest.Root(), "package", packageName);
    return SaveAndLog(manifest,
                      "AndroidManifest saved succesfully, New PackageName: " + packageName);
  });
}

ManifestResult AndroidManifestFile::AddNode(const std::string& name,
                                            const std::string& value) const {
  return OnManifest(path_, [&](LoadedManifest& manifest) {
    // Refuses when the name occurs in any attribute value below the root, not just in a meta-data
    // name, so a second call with the same name adds nothing.
    if (AnyAttributeValueContains(manifest.Root(), name))
      return Status(ManifestStatus::NothingMatched);
    pugi::xml_node application = FirstApplication(manifest, path_);
    if (!application) return Status(ManifestStatus::NothingMatched);
    DeclareAndroidNamespace(manifest);
    XmlTextEditor& edit = manifest.Edit();
    edit.AppendChild(application, "<meta-data " + edit.Attribute("android:name", name) + " " +
                                      edit.Attribute("android:value", value) + " />");
    return SaveAndLog(manifest, "AndroidManifest: Created New Node, Name: " + name +
                                    " Value: " + Shown(name, value));
  });
}

ManifestResult AndroidManifestFile::AddAttribute(const std::string& name,
                                                 const std::string& value) const {
  // Checked before the file is read, because the name becomes part of the markup. It has to be a
  // local name since "android:" is put in front of it below.
  if (!IsXmlLocalName(name)) {
    sky::Log::Error("AndroidManifest: '" + name + "' is not an attribute name");
    return Status(ManifestStatus::BadArgument);
  }
  return OnManifest(path_, [&](LoadedManifest& manifest) {
    pugi::xml_node application = FirstApplication(manifest, path_);
    if (!application) return Status(ManifestStatus::NothingMatched);
    // A partial match refuses as well: "debug" is not added when android:debuggable is there.
    for (const pugi::xml_attribute& a : application.attributes())
      if (LocalNameContains(a, name)) return Status(ManifestStatus::NothingMatched);
    DeclareAndroidNamespace(manifest);
    manifest.Edit().AppendAttribute(application, "android:" + name, value);
    return SaveAndLog(manifest,
                      "AndroidManifest: Added " + name + ":" + value + " to AndroiodManifest.xml");
  });
}

ManifestResult AndroidManifestFile::RemoveApplicationAttributes(const std::string& name) const {
  return OnManifest(path_, [&](LoadedManifest& manifest) {
    std::size_t removed = 0;
    // The adding operations take the first application element; this one goes through all of them,
    // searching from the document node above the root.
    for (const pugi::xpath_node& found :
         manifest.Root().parent().select_nodes(Descendants("application").c_str())) {
      removed += manifest.Edit().RemoveAttributes(found.node(), [&](std::string_view attribute) {
        // "Backup" takes out both android:allowBackup and android:fullBackupContent. The prefix
        // isn't compared, so "android" doesn't match them through it.
        return LocalName(attribute).find(name) != std::string_view::npos;
      });
    }
    if (removed == 0) return Status(ManifestStatus::NothingMatched);
    return SaveAndLog(manifest, "AndroidManifest: Removed " + name + " from AndroiodManifest.xml");
  });
}

ManifestResult AndroidManifestFile::RemoveNamedElements(const std::string& name) const {
  return OnManifest(path_, [&](LoadedManifest& manifest) {
    // Takes at most one element of each kind, the first in document order with exactly this
    // android:name; later duplicates stay.
    const pugi::xml_node activity = FirstNamed(manifest, "activity", name);
    const pugi::xml_node metaData = FirstNamed(manifest, "meta-data", name);
    if (!activity && !metaData) return Status(ManifestStatus::NothingMatched);
    // When one holds the other, the inner one goes with the outer one.
    if (activity) manifest.Edit().RemoveElement(activity);
    if (metaData) manifest.Edit().RemoveElement(metaData);
    return SaveAndLog(manifest, "AndroidManifest saved succesfully, Removed Attribute: " + name);
  });
}
