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

  // `extension` with its dot: ".wav".
  void AddFileLoader(std::string extension, FileLoader loader);

 private:
  std::string folder_;
  std::map<std::string, FileLoader> loaders_;
  mutable std::set<std::string> loading_;  // guards against assets that refer to each other
};

}  // namespace sky
