#include "engine/render/MaterialAsset.h"

#include "engine/assets/Fields.h"
#include "engine/render/TextureLibrary.h"

namespace sky {

SKY_FIELDS(MaterialAsset, field("color", &MaterialAsset::color),
           field("texture", &MaterialAsset::texture),
           field("textureScale", &MaterialAsset::textureScale),
           field("textureOffset", &MaterialAsset::textureOffset), afterLoad(&MaterialAsset::Build));

void MaterialAsset::Build() {
  if (!material_) material_ = std::make_shared<Material>();
  material_->SetName(Path());
  material_->SetColor(color);
  material_->SetTexture(texture.empty() ? nullptr : TextureLibrary::Get().Find(texture));
  material_->SetTextureScale(Material::kMainTexture, textureScale);
  material_->SetTextureOffset(Material::kMainTexture, textureOffset);
}

const std::shared_ptr<Material>& MaterialAsset::Get() {
  if (!material_) Build();
  return material_;
}

MaterialAsset* MaterialAsset::Of(const Material* material) {
  if (!material) return nullptr;
  for (MaterialAsset* asset : ResourceStore::Get().Loaded<MaterialAsset>())
    if (asset->material_.get() == material) return asset;
  return nullptr;
}

}  // namespace sky
