/*
 * Loads an Android manifest into a pugixml tree, queries or edits it there, and replaces the file
 * when something changed. The operations run inside OnManifest, which builds a fresh
 * LoadedManifest and returns Load's failure without calling the operation, so no tree survives
 * between calls. Operations that edited the tree end in SaveAndLog, whose status comes from Save.
 * Elements are matched by local name, but android:name and android:value are looked up with that
 * literal prefix.
 */
#include "util/UtilsManifest.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;

// pugixml's default drops the declaration, comments and doctype. As the file is rewritten from the
// tree, anything not parsed here would vanish on the first save.
constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_doctype;

// "android:label" gives "label"; a name without a colon comes back whole.
std::string_view LocalName(std::string_view name) {
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The type is tested because other node kinds, such as the XML declaration, have names too.
bool IsElement(const pugi::xml_node& node, std::string_view localName) {
  return node.type() == pugi::node_element && LocalName(node.name()) == localName;
}

// An XPath step matching elements by local name, whatever their prefix.
std::string Descendants(std::string_view localName) {
  // The name is pasted between quotes unescaped, so callers pass fixed names without an
  // apostrophe. The descendant axis leaves out the node the query starts from.
  return "descendant::*[local-name()='" + std::string(localName) + "']";
}

// A name the operations may create an attribute with: an XML NCName (non-ASCII bytes are let
// through as name characters), so that the saved file stays well-formed.
bool IsXmlName(std::string_view name) {
  // "max-sdk2" passes; "2x" fails on its first character and "a:b" on the colon.
  if (name.empty()) return false;
  const auto nameStart = [](unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; };
  if (!nameStart(static_cast<unsigned char>(name[0]))) return false;
  return std::all_of(name.begin(), name.end(), [&](char ch) {
    // The character functions are undefined for negative values, which a plain char can hold for
    // non-ASCII bytes.
    const auto c = static_cast<unsigned char>(ch);
    return nameStart(c) || std::isdigit(c) || c == '-' || c == '.';
  });
}

// XML 1.0 has no form, not even a character reference, for control characters other than tab,
// line feed and carriage return: a value holding one would make the saved file unreadable.
bool HoldsControlCharacter(const pugi::xml_node& root) {
  const auto unstorable = [](std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char ch) {
      const auto c = static_cast<unsigned char>(ch);
      return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
    });
  };
  // Checks the node's attributes, then its own value, which is the text of text and comment nodes
  // and empty for elements.
  const auto holds = [&](const pugi::xml_node& n) {
    for (const pugi::xml_attribute& a : n.attributes())
      if (unstorable(a.value())) return true;
    return unstorable(n.value());
  };
  // find_node visits only descendants, so the root is tested separately.
  return holds(root) || static_cast<bool>(root.find_node(holds));
}

ManifestResult Status(ManifestStatus status) {
  return {status, {}};
}

// Owns the parsed tree. Node and attribute handles point into it, so they are valid only while
// this object lives, and Load must have returned Done before the tree is used.
class LoadedManifest {
 public:
  explicit LoadedManifest(const std::string& path) : path_(path) {}

  // Missing or Malformed (with its one error line), else Done.
  ManifestStatus Load() {
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined is reported as
    // Missing too.
    if (!fs::is_regular_file(path_, ec)) {
      sky::Log::Error("AndroidManifest: no manifest file " + path_);
      return ManifestStatus::Missing;
    }
    std::ifstream in(path_, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A stream that failed to open is neither good nor at its end, so a file that exists but
    // cannot be opened stops here.
    if (!in.good() && !in.eof()) {
      sky::Log::Error("AndroidManifest: couldn't read " + path_);
      return ManifestStatus::Missing;
    }
    // load_buffer parses its own copy, leaving `text` intact for Malformed to count lines in. An
    // empty file fails here as well, having no document element.
    const pugi::xml_parse_result parsed =
        document_.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
    if (!parsed)
      return Malformed(text, static_cast<std::size_t>(parsed.offset), parsed.description());
    if (!IsElement(Root(), "manifest"))
      return Malformed(text, 0, "the root element is not <manifest>");
    return ManifestStatus::Done;
  }

  pugi::xml_node Root() const { return document_.document_element(); }

  // Writes beside the file, then renames over it.
  ManifestStatus Save() const {
    // Tested before anything is opened for writing, so a refusal touches nothing on disk.
    if (HoldsControlCharacter(Root())) {
      sky::Log::Error("AndroidManifest: a value holds a control character XML cannot store; " +
                      path_ + " is unchanged");
      return ManifestStatus::BadArgument;
    }
    std::ostringstream text;
    // Whitespace between elements was not kept by the parser, so the output is indented afresh
    // with four spaces.
    document_.save(text, "    ", pugi::format_default, pugi::encoding_utf8);
    std::error_code ec;
    fs::path target(path_);
    // Through a link, the file it names is replaced and the link stays.
    if (fs::is_symlink(target, ec))
      if (fs::path real = fs::canonical(target, ec); !ec) target = real;
    // It sits in the target's folder because a rename cannot cross file systems. For
    // AndroidManifest.xml and process 4711 the name is ".AndroidManifest.xml.tmp-4711"; the
    // process id keeps two processes from writing the same temporary file.
    const fs::path temporary = target.parent_path() / ("." + target.filename().string() + ".tmp-" +
                                                       std::to_string(::getpid()));
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      out << text.str();
      // Closing flushes the buffer, so a full disk shows up in the test below instead of going
      // unnoticed in the destructor.
      out.close();
      if (!out) {
        // Only a regular file is cleaned up; if the name belongs to something else, such as a
        // directory, that is left alone.
        if (fs::is_regular_file(temporary, ec)) fs::remove(temporary, ec);
        sky::Log::Error("AndroidManifest: couldn't write " + temporary.string() + "; " + path_ +
                        " is unchanged");
        return ManifestStatus::WriteFailed;
      }
    }
    fs::permissions(temporary, fs::status(target, ec).permissions(), ec);  // keep the file's mode
    // Replaces the target in one step, so a reader sees either the old or the new manifest. It
    // also sets `ec` anew, which means a failure to copy the mode does not fail the save.
    fs::rename(temporary, target, ec);
    if (ec) {
      // A separate code, because `ec` still holds the rename's error for the log line.
      std::error_code ignored;
      fs::remove(temporary, ignored);
      sky::Log::Error("AndroidManifest: couldn't replace " + path_ + ": " + ec.message());
      return ManifestStatus::WriteFailed;
    }
    return ManifestStatus::Done;
  }

 private:
  ManifestStatus Malformed(const std::string& text, std::size_t offset, const std::string& what) {
    offset = std::min(offset, text.size());
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n');
    sky::Log::Error(path_ + ":" + std::to_string(line) + ": malformed manifest: " + what);
    return ManifestStatus::Malformed;
  }

  // A reference, so the string must outlive this object; OnManifest passes on the path_ of the
  // AndroidManifestFile.
  const std::string& path_;
  pugi::xml_document document_;
};

// The first meta-data element below the root that the selection's attribute test picks; an
// empty node when none does, nullopt (with an error line) when the test does not parse.
std::optional<pugi::xml_node> SelectMetaData(const LoadedManifest& manifest,
                                             const ManifestSelection& selection) {
  // The test is pasted after "[@", so its first attribute needs no @ of its own:
  // "android:value='1'" becomes "[@android:value='1']". A test that does not parse makes the
  // query's constructor throw.
  try {
    pugi::xpath_variable_set variables;
    // Without a bound name $name is unknown, and a test using it is rejected like any other bad
    // test.
    if (selection.boundName) variables.set("name", selection.boundName->c_str());
    const pugi::xpath_query query((Descendants("meta-data") + "[@" + selection.test + "]").c_str(),
                                  &variables);
    // The query starts at the root element and takes the first match in document order.
    return query.evaluate_node(manifest.Root()).node();
  } catch (const pugi::xpath_exception& e) {
    sky::Log::Error("AndroidManifest: bad attribute test '" + selection.test + "': " + e.what());
    return std::nullopt;
  }
}

pugi::xml_node FirstNamed(const LoadedManifest& manifest, std::string_view element,
                          const std::string& name) {
  pugi::xpath_variable_set variables;
  // Bound as a variable, so quotes in the name are not read as XPath syntax. The query text itself
  // is built from fixed names, hence no catch here.
  variables.set("name", name.c_str());
  const pugi::xpath_query query((Descendants(element) + "[@android:name=$name]").c_str(),
                                &variables);
  return query.evaluate_node(manifest.Root()).node();
}

// A substring test: "com.app.ad" is found in "com.app.ads", and an empty text matches the first
// attribute met. The root's own attributes, such as package, are not searched.
bool AnyAttributeValueContains(const pugi::xml_node& root, const std::string& text) {
  const pugi::xml_node found = root.find_node([&](const pugi::xml_node& n) {
    if (n.type() != pugi::node_element) return false;
    for (const pugi::xml_attribute& a : n.attributes())
      if (std::string_view(a.value()).find(text) != std::string_view::npos) return true;
    return false;
  });
  return static_cast<bool>(found);
}

// A new attribute in the Android namespace, declaring the namespace on the root when the file
// does not yet.
void AddAndroidAttribute(const LoadedManifest& manifest, pugi::xml_node element,
                         const std::string& name, const std::string& value) {
  // Declared on the root, the prefix is valid for every element below it.
  pugi::xml_node root = manifest.Root();
  if (!root.attribute("xmlns:android"))
    root.append_attribute("xmlns:android") = AndroidManifestFile::kAndroidNamespace;
  // Appends without looking for an attribute of that name, and a duplicate would make the XML
  // invalid. Callers pass a new element or check the existing attributes first.
  element.append_attribute(("android:" + name).c_str()) = value.c_str();
}

// The ads SDK key is a secret: log lines name its meta-data but never show its value.
std::string Shown(const std::string& metaDataName, const std::string& value) {
  return metaDataName == AndroidManifestFile::kAdsSdkKeyName ? "(hidden)" : value;
}

// "debug" matches android:debuggable, while "android" does not, since the prefix is cut off. An
// empty text matches every attribute.
bool LocalNameContains(const pugi::xml_attribute& attribute, const std::string& text) {
  return LocalName(attribute.name()).find(text) != std::string_view::npos;
}

// Loads the file and runs `operation` on it; a file that cannot be read is its own result.
template <class Operation>
ManifestResult OnManifest(const std::string& path, Operation&& operation) {
  // The tree is destroyed on return, so operations hand back copied strings, not nodes.
  LoadedManifest manifest(path);
  if (const ManifestStatus loaded = manifest.Load(); loaded != ManifestStatus::Done)
    return Status(loaded);
  return operation(manifest);
}

// Saves the changed manifest and, once it is saved, logs `line`.
ManifestResult SaveAndLog(const LoadedManifest& manifest, const std::string& line) {
  const ManifestStatus saved = manifest.Save();
  if (saved == ManifestStatus::Done) sky::Log::Error(line);
  return Status(saved);
}

pugi::xml_node FirstApplication(const LoadedManifest& manifest, const std::string& path) {
  // Searches depth first at any level below the root. A miss is logged here, so callers only
  // return NothingMatched.
  const pugi::xml_node application = manifest.Root().find_node(
      [](const pugi::xml_node& n) { return IsElement(n, "application"); });
  if (!application) sky::Log::Error("AndroidManifest: no <application> element in " + path);
  return application;
}

}  // namespace

std::string ManifestSelection::Shown() const {
  // For a Named selection `test` holds just the $name placeholder, so the bound name is written
  // out instead.
  return boundName ? "android:name='" + *boundName + "'" : test;
}

ManifestResult AndroidManifestFile::FetchData(const ManifestSelection& selection) const {
  return OnManifest(path_, [&](LoadedManifest& manifest) -> ManifestResult {
    const auto element = SelectMetaData(manifest, selection);
    // nullopt means the test did not parse. An empty node means no match and passes through, as
    // reading its attributes yields empty text.
    if (!element) return Status(ManifestStatus::BadArgument);
    // Whether the log hides the value depends on the found element's own android:name, not on how
    // the selection was worded.
    const std::string value = element->attribute("android:value").value();
    if (!value.empty())
      sky::Log::Error("AndroidManifest fetched succesfully. Node: " + selection.Shown() +
                      " Value: " + Shown(element->attribute("android:name").value(), value));
    else
      sky::Log::Error("AndroidManifest couldn't fetch: " + selection.Shown() + ", got: " + value);
    // The status follows the element, not the value: a match with a missing or empty android:value
    // is Done with an empty string.
    return {*element ? ManifestStatus::Done : ManifestStatus::NothingMatched, value};
  });
}

ManifestResult AndroidManifestFile::SaveData(const std::string& value,
                                             const ManifestSelection& selection) const {
  return OnManifest(path_, [&](LoadedManifest& manifest) {
    const auto element = SelectMetaData(manifest, selection);
    if (!element) return Status(ManifestStatus::BadArgument);
    pugi::xml_attribute current = element->attribute("android:value");
    // Covers both no matching element and an element without android:value; the attribute is not
    // created here.
    if (!current) return Status(ManifestStatus::NothingMatched);
    // An equal value returns before Save, so the file is not rewritten.
    if (value == current.value()) return Status(ManifestStatus::Done);
    current = value.c_str();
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
    // An absent attribute reads as an empty string.
    const pugi::xml_attribute package = manifest.Root().attribute("package");
    return {package ? ManifestStatus::Done : ManifestStatus::NothingMatched, package.value()};
  });
}

ManifestResult AndroidManifestFile::UpdatePackageName(const std::string& packageName) const {
  return OnManifest(path_, [&](LoadedManifest& manifest) {
    // Tested after loading, so a missing or malformed file is reported ahead of an empty name.
    if (packageName.empty()) return Status(ManifestStatus::NothingMatched);
    pugi::xml_node root = manifest.Root();
    pugi::xml_attribute package = root.attribute("package");
    if (package && packageName == package.value()) return Status(ManifestStatus::Done);
    // Prepended, so a new package attribute comes first on the root.
    if (!package) package = root.prepend_attribute("package");
    package = packageName.c_str();
    return SaveAndLog(manifest,
                      "AndroidManifest saved succesfully, New PackageName: " + packageName);
  });
}

ManifestResult AndroidManifestFile::AddNode(const std::string& name,
                                            const std::string& value) const {
  return OnManifest(path_, [&](LoadedManifest& manifest) {
    // Looks at all attribute values below the root, by substring: "app.KEY" is not added when
    // "app.KEY_2" is present anywhere.
    if (AnyAttributeValueContains(manifest.Root(), name))
      return Status(ManifestStatus::NothingMatched);
    pugi::xml_node application = FirstApplication(manifest, path_);
    if (!application) return Status(ManifestStatus::NothingMatched);
    pugi::xml_node node = application.append_child("meta-data");
    AddAndroidAttribute(manifest, node, "name", name);
    AddAndroidAttribute(manifest, node, "value", value);
    return SaveAndLog(manifest, "AndroidManifest: Created New Node, Name: " + name +
                                    " Value: " + Shown(name, value));
  });
}

ManifestResult AndroidManifestFile::AddAttribute(const std::string& name,
                                                 const std::string& value) const {
  // Runs before the file is loaded, so a bad name gives BadArgument even when the file is missing.
  // A prefix is refused as well, because "android:" is added later.
  if (!IsXmlName(name)) {
    sky::Log::Error("AndroidManifest: '" + name + "' is not an attribute name");
    return Status(ManifestStatus::BadArgument);
  }
  return OnManifest(path_, [&](LoadedManifest& manifest) {
    pugi::xml_node application = FirstApplication(manifest, path_);
    if (!application) return Status(ManifestStatus::NothingMatched);
    // "label" is refused when the element already has android:labelRes, not only on an exact
    // match.
    for (const pugi::xml_attribute& a : application.attributes())
      if (LocalNameContains(a, name)) return Status(ManifestStatus::NothingMatched);
    AddAndroidAttribute(manifest, application, name, value);
    return SaveAndLog(manifest,
                      "AndroidManifest: Added " + name + ":" + value + " to AndroiodManifest.xml");
  });
}

ManifestResult AndroidManifestFile::RemoveApplicationAttributes(const std::string& name) const {
  return OnManifest(path_, [&](LoadedManifest& manifest) {
    // Matches are collected first, because removing an attribute while walking the list would
    // break the iteration.
    std::vector<std::pair<pugi::xml_node, pugi::xml_attribute>> doomed;
    // Starts from the document node, so that the descendant axis takes in the root element too.
    for (const pugi::xpath_node& found :
         manifest.Root().parent().select_nodes(Descendants("application").c_str())) {
      for (const pugi::xml_attribute& a : found.node().attributes())
        if (LocalNameContains(a, name)) doomed.emplace_back(found.node(), a);
    }
    if (doomed.empty()) return Status(ManifestStatus::NothingMatched);
    for (auto& [element, attribute] : doomed) element.remove_attribute(attribute);
    return SaveAndLog(manifest, "AndroidManifest: Removed " + name + " from AndroiodManifest.xml");
  });
}

ManifestResult AndroidManifestFile::RemoveNamedElements(const std::string& name) const {
  return OnManifest(path_, [&](LoadedManifest& manifest) {
    // Both lookups happen before any removal, so neither result depends on the other.
    pugi::xml_node activity = FirstNamed(manifest, "activity", name);
    pugi::xml_node metaData = FirstNamed(manifest, "meta-data", name);
    if (!activity && !metaData) return Status(ManifestStatus::NothingMatched);
    // A meta-data inside the activity goes with it; its handle must not be used after that.
    bool insideActivity = false;
    // Climbs from the meta-data to the top looking for the activity. If either was not found the
    // loop does not run.
    for (pugi::xml_node up = metaData.parent(); up && activity; up = up.parent())
      insideActivity = insideActivity || up == activity;
    // Removing a node destroys its whole subtree, so the activity goes first and the meta-data
    // only if it lay elsewhere.
    if (activity) activity.parent().remove_child(activity);
    if (metaData && !insideActivity) metaData.parent().remove_child(metaData);
    return SaveAndLog(manifest, "AndroidManifest saved succesfully, Removed Attribute: " + name);
  });
}
