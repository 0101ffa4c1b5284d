#pragma once
// The resource store's files: assets/Resources/PATH.json asset files, plus other kinds of file
// (audio clips, textures) through loaders registered by extension.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/assets/ResourceStore.h"

namespace sky {

class JsonAssetProvider : public AssetProvider {
 public:
  using FileLoader = std::function<std::unique_ptr<Asset>(const std::string& file)>;

  explicit JsonAssetProvider(std::string folder);

  // The .json assets directly in the folder, sorted by path.
  std::vector<std::string> ListRoot() const override;
  // PATH.json, else PATH + a registered extension; errors are logged with file and JSON path.
  std::unique_ptr<Asset> Load(const std::string& path) const override;

  // Registers a loader for files with `extension` (with its dot: ".wav") for every provider,
  // typically from a static initialiser of the module that owns the asset class.
  static bool AddFileLoader(std::string extension, FileLoader loader);

 private:
  static std::map<std::string, FileLoader>& Loaders();

  std::string folder_;
  mutable std::set<std::string> loading_;  // guards against assets that refer to each other
};

}  // namespace sky
