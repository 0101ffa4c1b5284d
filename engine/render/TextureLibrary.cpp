/*
 * Resolves a texture name to a shared Texture through one process-wide map that serves as both
 * registry and cache. A lookup that misses the map tries a fixed list of paths on disk and stores
 * the outcome, null included.
 */
#include "engine/render/TextureLibrary.h"

#include <filesystem>

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"

namespace sky {

TextureLibrary& TextureLibrary::Get() {
  static TextureLibrary library;
  return library;
}

void TextureLibrary::Add(const std::string& name, std::shared_ptr<Texture> texture) {
  textures_[name] = std::move(texture);
}

std::shared_ptr<Texture> TextureLibrary::Find(const std::string& name) {
  if (name.empty()) return nullptr;
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second;

  namespace fs = std::filesystem;
  const fs::path root = AssetPaths::Root();
  std::vector<fs::path> candidates;
  // An empty base tries the name as given. An absolute name replaces the base it is joined to, so
  // it gives the same path for each of the four.
  for (const fs::path& base : {fs::path(), root / "Resources", root / "textures", root}) {
    fs::path p = base / name;
    candidates.push_back(p);
    if (p.extension() != ".png") candidates.push_back(fs::path(p.string() + ".png"));
  }
  std::shared_ptr<Texture> found;
  std::error_code ec;
  bool sawFile = false;
  for (const fs::path& p : candidates) {
    if (!fs::is_regular_file(p, ec)) continue;
    sawFile = true;
    auto loaded = Texture::LoadPng(p.string());
    if (loaded)
      found = std::move(*loaded);
    else
      Log::Error("Render: " + loaded.Error().message);
    // The first existing file settles the search, even when it fails to load.
    break;
  }
  if (!sawFile) Log::Error("Render: texture '" + name + "' not found under " + root.string());
  textures_[name] = found;
  return found;
}

}  // namespace sky
