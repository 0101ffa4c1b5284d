/*
 * Connects the JSON files to the engine: InstallJsonAssets registers the scene source and the
 * resource provider, and scene loading and prefetching share one name-to-file lookup.
 */
#include "engine/assets/JsonAssets.h"

#include <filesystem>
#include <optional>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/JsonAssetProvider.h"
#include "engine/assets/SceneFile.h"
#include "engine/assets/ScenePrefetch.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace sky {

namespace {

// The scene's file, when the name is a scene's and the file exists.
std::optional<std::string> SceneFileOf(const std::string& name) {
  const std::string file = AssetPaths::SceneFile(name);
  std::error_code ec;
  // Only plain names count, so a name cannot lead into another folder. The non-throwing overload
  // treats a file system error as a missing file.
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos ||
      !std::filesystem::is_regular_file(file, ec))
    return std::nullopt;
  return file;
}

}  // namespace

Engine::SceneSourceResult LoadJsonScene(Engine& engine, const std::string& name) {
  const std::optional<std::string> found = SceneFileOf(name);
  // A name without a file is not an error here and is not logged, unlike a file that exists but
  // fails to load.
  if (!found) return Engine::SceneSourceResult::NotMine;
  const std::string& file = *found;
  if (LoadResult loaded = SceneFile::Load(engine, file); !loaded) {
    Log::Error(loaded.Error().ToString());
    return Engine::SceneSourceResult::Failed;
  }
  return Engine::SceneSourceResult::Loaded;
}

void PrefetchJsonScene(const std::string& name) {
  if (const std::optional<std::string> file = SceneFileOf(name)) ScenePrefetch::Start(*file);
}

void InstallJsonAssets(Engine& engine) {
  engine.AddSceneSource(LoadJsonScene);
  ResourceStore::Get().SetProvider(
      std::make_unique<JsonAssetProvider>(AssetPaths::ResourcesFolder()));
}

}  // namespace sky
