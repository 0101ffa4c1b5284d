/*
 * Adds up a scroll offset from direction, speed and frame time and hands it to the material,
 * leaving mesh data untouched. The sum keeps growing without wrapping, and does so even while no
 * Material is set.
 */
#include "gameplay/UVPannerPerformance.h"

#include "engine/assets/Fields.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"

SKY_REGISTER_COMPONENT(UVPannerPerformance);

void UVPannerPerformance::OnTick() {
  // The offset shown lags one frame behind the accumulated one.
  if (Material) Material->Get()->SetTextureOffset(TextureName, m_TextureOffset);
  m_TextureOffset += AnimationDir * AnimationSpeed * sky::Time::Delta();
}

SKY_FIELDS(UVPannerPerformance, field("Material", &UVPannerPerformance::Material),
           field("TextureName", &UVPannerPerformance::TextureName),
           field("AnimationSpeed", &UVPannerPerformance::AnimationSpeed),
           field("AnimationDir", &UVPannerPerformance::AnimationDir));
