/*
 * Turns the fields read from a resource file into one Material, either through the afterLoad hook
 * or on the first Get, whichever comes first.
 */
#include "engine/render/MaterialAsset.h"

#include "engine/assets/Fields.h"
#include "engine/render/TextureLibrary.h"

namespace sky {

SKY_FIELDS(MaterialAsset, field("color", &MaterialAsset::color),
           field("texture", &MaterialAsset::texture),
           field("textureOffset", &MaterialAsset::textureOffset),
           field("textureScale", &MaterialAsset::textureScale),
           field("specular", &MaterialAsset::specular), afterLoad(&MaterialAsset::Apply));

const std::shared_ptr<Material>& MaterialAsset::Get() {
  if (!material_) Apply();
  return material_;
}

void MaterialAsset::Apply() {
  // An existing Material is rewritten in place, never replaced, so renderers already holding the
  // pointer pick up the new values.
  if (!material_) material_ = std::make_shared<Material>(Name());
  material_->SetColor(color);
  // An empty name clears the texture, so one left from an earlier Apply does not linger.
  material_->SetTexture(texture.empty() ? nullptr : TextureLibrary::Get().Find(texture));
  material_->SetTextureOffset(Material::kMainTexture, textureOffset);
  material_->SetTextureScale(Material::kMainTexture, textureScale);
  material_->SetFloat(Material::kSpecular, specular);
}

}  // namespace sky
