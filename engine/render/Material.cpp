/*
 * Stores and looks up a material's properties in maps keyed by name. Reads go through find and
 * fall back to a default, so asking for a property never creates it and HasColor stays truthful.
 * Texture writes go through operator[], which creates a slot with default values when the name is
 * new.
 */
#include "engine/render/Material.h"

namespace sky {

Color Material::GetColor(const std::string& property) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? Color{} : it->second;
}

float Material::GetFloat(const std::string& property, float fallback) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? fallback : it->second;
}

const std::shared_ptr<Texture>& Material::GetTexture(const std::string& property) const {
  // A static empty pointer gives the returned reference something that outlives the call.
  static const std::shared_ptr<Texture> none;
  auto it = textures_.find(property);
  return it == textures_.end() ? none : it->second.texture;
}

// Only the pointer is replaced; an offset or scale set earlier, even before there was a texture,
// stays in the slot.
void Material::SetTexture(const std::string& property, std::shared_ptr<Texture> texture) {
  textures_[property].texture = std::move(texture);
}

Vec2 Material::GetTextureOffset(const std::string& property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? Vec2(0, 0) : it->second.offset;
}

void Material::SetTextureOffset(const std::string& property, const Vec2& offset) {
  textures_[property].offset = offset;
}

Vec2 Material::GetTextureScale(const std::string& property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? Vec2(1, 1) : it->second.scale;
}

void Material::SetTextureScale(const std::string& property, const Vec2& scale) {
  textures_[property].scale = scale;
}

}  // namespace sky
