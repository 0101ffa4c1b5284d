#include "engine/assets/JsonAssets.h"

#include <filesystem>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/JsonAssetProvider.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace sky {

Engine::SceneSourceResult LoadJsonScene(Engine& engine, const std::string& name) {
  const std::string file = AssetPaths::SceneFile(name);
  std::error_code ec;
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos ||
      !std::filesystem::is_regular_file(file, ec))
    return Engine::SceneSourceResult::NotMine;
  if (LoadResult loaded = SceneFile::Load(engine, file); !loaded) {
    Log::Error(loaded.Error().ToString());
    return Engine::SceneSourceResult::Failed;
  }
  return Engine::SceneSourceResult::Loaded;
}

void InstallJsonAssets(Engine& engine) {
  engine.AddSceneSource(LoadJsonScene);
  ResourceStore::Get().SetProvider(
      std::make_unique<JsonAssetProvider>(AssetPaths::ResourcesFolder()));
}

}  // namespace sky
