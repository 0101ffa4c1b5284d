/*
 * Looks the first word up in a table of verbs, checks the argument count against that verb's
 * limits, and runs the verb's function on one manifest object. The function's ManifestResult
 * carries a status, which alone decides the exit code, and a value, which is printed just for the
 * reading verbs. Mistakes in the command line end the call before the manifest object is made,
 * with the reason and the usage on stderr.
 */
#include "app/ManifestCommand.h"

#include <functional>
#include <iostream>
#include <map>

#include "util/Utils.h"
#include "util/UtilsManifest.h"

namespace skyramp {
namespace {

using Arguments = std::vector<std::string>;

// Both bounds are inclusive and leave out the verb itself: {0, 1} lets `package` stand alone or
// take one name.
struct Verb {
  std::size_t minArguments;
  std::size_t maxArguments;
  // Names are always bound as XPath variables, never spliced into a query.
  std::function<ManifestResult(const AndroidManifestFile&, const Arguments&)> run;
};

// The functions index their arguments unchecked, so minArguments must cover the highest index
// used: `set` reads a[1] and needs 2. A new verb also needs its line in ManifestUsage and, if it
// prints a value, a place in the `reads` test of RunManifest.
const std::map<std::string, Verb>& Verbs() {
  static const std::map<std::string, Verb> verbs = {
      {"get", {1, 1, [](auto& m, auto& a) { return m.FetchData(ManifestSelection::Named(a[0])); }}},
      {"set",
       {
           2,
           2,
           [](auto& m, auto& a) { return m.SaveData(a[1], ManifestSelection::Named(a[0])); },
       }},
      {"add", {2, 2, [](auto& m, auto& a) { return m.AddNode(a[0], a[1]); }}},
      {"add-attribute", {2, 2, [](auto& m, auto& a) { return m.AddAttribute(a[0], a[1]); }}},
      {"remove", {1, 1, [](auto& m, auto& a) { return m.RemoveNamedElements(a[0]); }}},
      {"remove-attribute",
       {1, 1, [](auto& m, auto& a) { return m.RemoveApplicationAttributes(a[0]); }}},
      {"package",
       {0, 1,
        [](auto& m, auto& a) { return a.empty() ? m.PackageName() : m.UpdatePackageName(a[0]); }}},
  };
  return verbs;
}

int ExitCode(ManifestStatus status) {
  switch (status) {
    case ManifestStatus::Done:
      return 0;
    case ManifestStatus::Malformed:
    case ManifestStatus::WriteFailed:
      return 1;
    case ManifestStatus::Missing:
    case ManifestStatus::BadArgument:
      return 2;
    case ManifestStatus::NothingMatched:
      return 3;
  }
  // Reached only by a value outside the enum; with no default case above, a compiler can warn
  // about a status left out.
  return 1;
}

int BadCommandLine(const std::string& why) {
  std::cerr << "skyramp: manifest: " << why << "\n" << ManifestUsage();
  return 2;
}

}  // namespace

const char* ManifestUsage() {
  return "usage: skyramp manifest [--file F] VERB ...\n"
         "  get NAME                   android:value of the meta-data named NAME\n"
         "  set NAME VALUE             set that android:value\n"
         "  add NAME VALUE             add a meta-data element to <application>\n"
         "  add-attribute NAME VALUE   add android:NAME=VALUE to <application>\n"
         "  remove NAME                remove the activity and the meta-data named NAME\n"
         "  remove-attribute NAME      remove <application>'s attributes whose name has NAME\n"
         "  package [NEW]              print the package name, or set it to NEW\n";
}

int RunManifest(const std::string& file, const std::vector<std::string>& words) {
  if (words.empty()) return BadCommandLine("no verb");
  const auto verb = Verbs().find(words[0]);
  if (verb == Verbs().end()) return BadCommandLine("unknown verb '" + words[0] + "'");
  // The empty check above makes begin() + 1 valid; a lone verb gives an empty list.
  const Arguments arguments(words.begin() + 1, words.end());
  if (arguments.size() < verb->second.minArguments || arguments.size() > verb->second.maxArguments)
    return BadCommandLine("wrong number of arguments for '" + words[0] + "'");
  // An empty name would match every attribute ("contains"), or none.
  if (!arguments.empty() && arguments[0].empty())
    return BadCommandLine("'" + words[0] + "' needs a name that is not empty");

  const AndroidManifestFile manifest(file.empty() ? Utils::AndroidManifestPath() : file);
  const ManifestResult result = verb->second.run(manifest, arguments);
  // `package` reads or writes depending on its argument, so the verb alone does not settle it. A
  // read that fails prints no value, and stdout stays empty for a calling script.
  const bool reads = words[0] == "get" || (words[0] == "package" && arguments.empty());
  if (reads && result.status == ManifestStatus::Done) std::cout << result.value << "\n";
  return ExitCode(result.status);
}

}  // namespace skyramp
