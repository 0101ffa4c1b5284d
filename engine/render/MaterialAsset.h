#pragma once
// A material authored as a resource file (assets/Resources/PATH.json, type "MaterialAsset"):
// colour, texture by name with its offset and scale, highlight. Every mesh renderer that names the
// same file shares one Material, so changing it at run time changes them all.
#include <memory>
#include <string>

#include "engine/assets/ResourceStore.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace sky {

class MaterialAsset : public Asset {
 public:
  Color color{1, 1, 1, 1};
  std::string texture;  // a name TextureLibrary finds; empty for none
  Vec2 textureOffset{0, 0};
  Vec2 textureScale{1, 1};
  float specular = 0;  // highlight strength (glossy paint), 0 for matt

  // The shared material, built from the fields on first use.
  const std::shared_ptr<Material>& Get();
  // Rebuilds the shared material's properties from the fields (after they were read).
  void Apply();

 private:
  std::shared_ptr<Material> material_;
};

}  // namespace sky
