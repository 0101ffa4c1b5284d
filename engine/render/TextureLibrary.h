#pragma once
// Textures by the names UI images and materials give: an absolute or working-directory path, or
// a path under the asset root (its Resources/ and textures/ folders first), ".png" optional.
// Found and missing names are both remembered, so a missing texture is reported once.
#include <map>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace sky {

class TextureLibrary {
 public:
  static TextureLibrary& Get();

  // nullptr (and one error line the first time) when no file matches.
  std::shared_ptr<Texture> Find(const std::string& name);
  // Keeps a texture under a name (built-in textures, tests).
  void Add(const std::string& name, std::shared_ptr<Texture> texture);
  void Clear() { textures_.clear(); }

 private:
  std::map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace sky
