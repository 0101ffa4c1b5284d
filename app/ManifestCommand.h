#pragma once
// `skyramp manifest [--file F] VERB ...`: reads or edits the project's Android manifest
// (assets/Plugins/Android/AndroidManifest.xml, or F) through Utils' manifest operations. Exit 0
// done, 1 a malformed or unwritable file (unchanged), 2 a missing file or a bad command line,
// 3 nothing matched (nothing changed).
#include <string>
#include <vector>

namespace skyramp {

// `words` is the verb and its arguments; `file` empty means the project's manifest.
int RunManifest(const std::string& file, const std::vector<std::string>& words);
// The verbs and their arguments, for the command's help.
const char* ManifestUsage();

}  // namespace skyramp
