/*
 * Finds assets by path under one folder, first as a .json file and then through the loaders
 * registered by extension. Those loaders sit in one table shared by all providers, while each
 * provider tracks the paths it is currently loading.
 */
#include "engine/assets/JsonAssetProvider.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/AssetFile.h"
#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"

namespace sky {

JsonAssetProvider::JsonAssetProvider(std::string folder) : folder_(std::move(folder)) {}

std::vector<std::string> JsonAssetProvider::ListRoot() const {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  // With an error code, a missing or unreadable folder ends the listing instead of throwing.
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    out.push_back(it->path().stem().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::unique_ptr<Asset> JsonAssetProvider::Load(const std::string& path) const {
  namespace fs = std::filesystem;
  if (!AssetFile::IsSafeRelativePath(path)) {
    Log::Error("Resource path '" + path + "' must stay inside the resource store");
    return nullptr;
  }
  std::error_code ec;
  const std::string file = folder_ + "/" + path + ".json";
  if (fs::is_regular_file(file, ec)) {
    // If a refers to b and b back to a, the nested Load finds a still in the set and stops the
    // recursion.
    if (!loading_.insert(path).second) {
      Log::Error(AssetPaths::Display(file) + ": the asset refers back to itself");
      return nullptr;
    }
    std::unique_ptr<Asset> asset;
    const LoadResult loaded = AssetFile::Load(file, asset);
    loading_.erase(path);
    if (!loaded) {
      Log::Error(loaded.Error().ToString());
      return nullptr;
    }
    return asset;
  }
  // Extensions are tried in sorted order, so .ogg beats .wav for the same path. A .json file that
  // fails to load never gets here.
  for (const auto& [extension, loader] : Loaders()) {
    const std::string other = folder_ + "/" + path + extension;
    if (fs::is_regular_file(other, ec)) return loader(other);
  }
  return nullptr;
}

std::map<std::string, JsonAssetProvider::FileLoader>& JsonAssetProvider::Loaders() {
  static std::map<std::string, FileLoader> loaders;
  return loaders;
}

bool JsonAssetProvider::AddFileLoader(std::string extension, FileLoader loader) {
  Loaders()[std::move(extension)] = std::move(loader);
  return true;
}

}  // namespace sky
