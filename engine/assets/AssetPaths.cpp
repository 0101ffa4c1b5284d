/*
 * Keeps one process-wide root folder and builds scene, template and resource paths from it by
 * plain joining, without checking that the files exist. The same state holds the name shown for
 * the root, which Display swaps in for error lines.
 */
#include "engine/assets/AssetPaths.h"

#include <filesystem>

namespace sky::AssetPaths {
namespace {

struct State {
  std::string root;
  std::string shown;  // how the root appears in error lines
};

State DefaultState() {
  namespace fs = std::filesystem;
  std::error_code ec;
#ifdef SKYRAMP_SOURCE_DIR
  const std::string source = std::string(SKYRAMP_SOURCE_DIR) + "/assets";
  // The error_code overload makes a missing or unreadable folder count as false instead of
  // throwing, so the relative "assets" is used.
  if (fs::is_directory(source, ec)) return {source, "assets"};
#endif
  return {"assets", "assets"};
}

State& Current() {
  static State state = DefaultState();
  return state;
}

}  // namespace

void SetRoot(std::string directory) {
  SetRoot(directory, directory);
}

void SetRoot(std::string directory, std::string shown) {
  // "data//" becomes "data", while a lone "/" is kept.
  for (std::string* path : {&directory, &shown})
    while (path->size() > 1 && path->back() == '/') path->pop_back();
  Current() = {std::move(directory), std::move(shown)};
}

void ResetRoot() {
  Current() = DefaultState();
}
const std::string& Root() {
  return Current().root;
}

std::string SceneFile(const std::string& name) {
  return Root() + "/scenes/" + name + ".json";
}
std::string TemplateFile(const std::string& path) {
  return Root() + "/templates/" + path + ".json";
}
std::string ResourcesFolder() {
  return Root() + "/Resources";
}

std::string Display(const std::string& file) {
  const State& s = Current();
  // With root "/src/assets" shown as "assets", "/src/assets/scenes/Main.json" becomes
  // "assets/scenes/Main.json".
  if (s.root != s.shown && file.compare(0, s.root.size(), s.root) == 0)
    return s.shown + file.substr(s.root.size());
  return file;
}

}  // namespace sky::AssetPaths
