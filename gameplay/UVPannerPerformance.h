#pragma once
// Scrolls a material's texture offset, so every object using the material scrolls together.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/MaterialAsset.h"

class UVPannerPerformance : public sky::Component {
 public:
  sky::Ref<sky::MaterialAsset> Material;
  std::string TextureName;
  float AnimationSpeed = 0;
  sky::Vec2 AnimationDir{0, 0};
  sky::Vec2 m_TextureOffset{0, 0};

  void OnTick() override;
};
