#include "engine/render/MeshRenderer.h"

#include "engine/core/ComponentRegistry.h"

namespace sky {

SKY_REGISTER_COMPONENT(MeshRenderer);

const std::shared_ptr<Material>& MeshRenderer::GetMaterial() const {
  static const std::shared_ptr<Material> none;
  return materials_.empty() ? none : materials_.front();
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty())
    materials_.push_back(std::move(material));
  else
    materials_.front() = std::move(material);
}

}  // namespace sky
