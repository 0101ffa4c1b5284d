#pragma once
// Reads and edits one Android manifest file, the operations behind Utils' manifest family and
// `skyramp manifest`. Every operation loads the file anew and writes it back only when it
// changed something, through a temporary file and a rename, so a failed write never leaves half
// a manifest; every byte outside the change stays as it was. Element names are compared without
// namespace prefix; attributes the operations create are in the Android namespace ("android:").
// Results are logged at error level.
#include <optional>
#include <string>

enum class ManifestStatus {
  Done,            // read, or changed and saved, or already as asked
  NothingMatched,  // the selection found nothing, or there was nothing to change
  Missing,         // no such file
  Malformed,       // not a well-formed manifest (one error line with the file and line)
  WriteFailed,     // the changed manifest could not be saved; the file is as it was
  BadArgument,     // an XPath test that does not parse, or a name that is not an XML name
};

struct ManifestResult {
  ManifestStatus status = ManifestStatus::Done;
  std::string value;  // what a reading operation read
};

// Which meta-data element a fetch or a save looks at: an XPath attribute test such as
// "android:name='com.example.key'", or, from Named, one whose android:name equals a value bound
// as the XPath variable $name (quotes in the name stay part of the name).
struct ManifestSelection {
  std::string test;
  std::optional<std::string> boundName;

  static ManifestSelection Test(std::string test) { return {std::move(test), std::nullopt}; }
  static ManifestSelection Named(std::string name) { return {"android:name=$name", name}; }
  // How log lines name the selection.
  std::string Shown() const;
};

class AndroidManifestFile {
 public:
  static constexpr const char* kAndroidNamespace = "http://schemas.android.com/apk/res/android";
  // The meta-data holding the ads SDK key; log lines show its value as "(hidden)".
  static constexpr const char* kAdsSdkKeyName = "com.skyramp.ads.SDK_KEY";

  explicit AndroidManifestFile(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const { return path_; }

  // The android:value of the first meta-data element below the root that the selection picks.
  ManifestResult FetchData(const ManifestSelection& selection) const;
  // Sets that android:value when the element has one and it differs.
  ManifestResult SaveData(const std::string& value, const ManifestSelection& selection) const;
  // Done when an attribute of an element below the root has a value containing `text`.
  ManifestResult AttributionExists(const std::string& text) const;
  ManifestResult PackageName() const;
  ManifestResult UpdatePackageName(const std::string& packageName) const;
  // Appends <meta-data android:name android:value> to the first application element, unless
  // `name` already occurs in an attribute value.
  ManifestResult AddNode(const std::string& name, const std::string& value) const;
  // Adds android:NAME=VALUE to the first application element, unless one of its attributes has
  // a local name containing `name`.
  ManifestResult AddAttribute(const std::string& name, const std::string& value) const;
  // Removes every attribute of every application element whose local name contains `name`.
  ManifestResult RemoveApplicationAttributes(const std::string& name) const;
  // Removes the first activity and the first meta-data element whose android:name is `name`.
  ManifestResult RemoveNamedElements(const std::string& name) const;

 private:
  std::string path_;
};
