/*
 * Runs the two authoring commands on JSON files and turns the outcome into an exit code. Both
 * first point the global resource store at the resources folder, then hand the file to the
 * engine's authoring code; errors go to stderr and results to stdout.
 */
#include "app/AuthoringCommands.h"

#include <filesystem>
#include <iostream>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/Authoring.h"
#include "engine/assets/JsonAssetProvider.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"

namespace skyramp {
namespace {

// Asset references in the files resolve against the configured resource store.
void UseResourceFiles() {
  sky::ResourceStore::Get().SetProvider(
      std::make_unique<sky::JsonAssetProvider>(sky::AssetPaths::ResourcesFolder()));
}

}  // namespace

int RunValidate(const std::vector<std::string>& files) {
  UseResourceFiles();
  int bad = 0;
  for (const std::string& file : files) {
    const auto errors = sky::Authoring::Validate(file);
    for (const auto& error : errors) std::cerr << error.ToString() << "\n";
    if (errors.empty())
      std::cout << sky::AssetPaths::Display(file) << ": ok\n";
    else
      ++bad;
  }
  return bad == 0 ? 0 : 1;
}

int RunBake(const std::string& scene) {
  UseResourceFiles();
  // The size test must come first: for a shorter string the subtraction would wrap and compare
  // would throw. A bare ".json" has size 5, so it counts as a scene name.
  const bool isPath = scene.size() > 5 && scene.compare(scene.size() - 5, 5, ".json") == 0;
  const std::string path = isPath ? scene : sky::AssetPaths::SceneFile(scene);
  std::error_code ec;
  // With the error_code overload a path that cannot be examined does not throw; it ends as a
  // missing scene.
  if (!std::filesystem::is_regular_file(path, ec)) {
    std::cerr << "skyramp: bake: no scene file " << sky::AssetPaths::Display(path) << "\n";
    return 2;
  }
  const auto stepsRun = sky::Authoring::Bake(path);
  if (!stepsRun) {
    std::cerr << stepsRun.Error().message << "\n";
    return 1;
  }
  std::cout << "baked " << sky::AssetPaths::Display(path) << ": " << *stepsRun
            << " design-time steps run\n";
  return 0;
}

}  // namespace skyramp
