#pragma once
// A material kept in the resource store (Resources/<path>.json, "type": "MaterialAsset"), so
// that scene objects can share one by path: every renderer that names it draws with the same
// Material, and changing it (a scrolling texture offset) changes them all.
#include <memory>
#include <string>

#include "engine/assets/ResourceStore.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace sky {

class MaterialAsset : public Asset {
 public:
  Color color{1, 1, 1, 1};
  std::string texture;  // a TextureLibrary name; empty for none
  Vec2 textureScale{1, 1};
  Vec2 textureOffset{0, 0};

  // The shared material, built from the fields on first use.
  const std::shared_ptr<Material>& Get();
  // The asset whose material this is, among the loaded ones; nullptr for any other material.
  static MaterialAsset* Of(const Material* material);

  void Build();

 private:
  std::shared_ptr<Material> material_;
};

}  // namespace sky
