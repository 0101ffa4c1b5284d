#pragma once
// How a surface looks: named colour, float and texture properties, each texture with its own
// offset and scale. Materials are shared (std::shared_ptr): changing one changes every mesh or
// label that uses it.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace sky {

class Material {
 public:
  // The properties the renderer reads.
  static constexpr const char* kColor = "color";                // face colour, multiplies texture
  static constexpr const char* kMainTexture = "mainTexture";    // sampled with its offset/scale
  static constexpr const char* kOutlineColor = "outlineColor";  // text outline
  static constexpr const char* kOutlineWidth = "outlineWidth";  // text outline, in pixels
  static constexpr const char* kSpecular = "specular";          // highlight strength, 0: none

  Material() = default;
  explicit Material(std::string name) : name_(std::move(name)) {}
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  Color GetColor() const { return GetColor(kColor); }
  void SetColor(const Color& color) { SetColor(kColor, color); }
  // Unset colours read as opaque white.
  Color GetColor(const std::string& property) const;
  void SetColor(const std::string& property, const Color& color) { colors_[property] = color; }
  bool HasColor(const std::string& property) const { return colors_.count(property) != 0; }

  float GetFloat(const std::string& property, float fallback = 0) const;
  void SetFloat(const std::string& property, float value) { floats_[property] = value; }

  const std::shared_ptr<Texture>& GetTexture() const { return GetTexture(kMainTexture); }
  void SetTexture(std::shared_ptr<Texture> texture) {
    SetTexture(kMainTexture, std::move(texture));
  }
  const std::shared_ptr<Texture>& GetTexture(const std::string& property) const;
  void SetTexture(const std::string& property, std::shared_ptr<Texture> texture);

  // Offset and scale of a texture property's coordinates (uv' = uv * scale + offset); unset
  // reads as offset (0, 0), scale (1, 1).
  Vec2 GetTextureOffset(const std::string& property = kMainTexture) const;
  void SetTextureOffset(const std::string& property, const Vec2& offset);
  Vec2 GetTextureScale(const std::string& property = kMainTexture) const;
  void SetTextureScale(const std::string& property, const Vec2& scale);

 private:
  struct TextureSlot {
    std::shared_ptr<Texture> texture;
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};
  };

  std::string name_;
  std::map<std::string, Color> colors_;
  std::map<std::string, float> floats_;
  std::map<std::string, TextureSlot> textures_;
};

}  // namespace sky
