#include "engine/render/MeshRenderer.h"

#include "engine/assets/Fields.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/Primitives.h"

namespace sky {

SKY_REGISTER_COMPONENT(MeshRenderer);
SKY_FIELDS(MeshRenderer, field("primitive", &MeshRenderer::primitive),
           field("size", &MeshRenderer::size), field("materials", &MeshRenderer::materialAssets),
           field("color", &MeshRenderer::color), afterLoad(&MeshRenderer::ApplyDesign));

void MeshRenderer::ApplyDesign() {
  const Vec3 s = size;
  if (primitive == "Box") {
    mesh_ = Primitives::Box(s);
  } else if (primitive == "Plane") {
    mesh_ = Primitives::Plane(s.x, s.z);
  } else if (primitive == "Cylinder") {
    mesh_ = Primitives::Cylinder(s.x * 0.5f, s.y);
  } else if (primitive == "Sphere") {
    mesh_ = Primitives::Sphere(s.x * 0.5f);
  } else if (primitive == "Dome") {
    mesh_ = Primitives::Dome(s.x * 0.5f);
  } else if (!primitive.empty()) {
    Log::Error("MeshRenderer on '" + Object().Name() + "': unknown primitive '" + primitive +
               "' (Box, Plane, Cylinder, Sphere, Dome)");
  }
  materials_.clear();
  for (const Ref<MaterialAsset>& asset : materialAssets)
    if (MaterialAsset* a = asset.Get()) materials_.push_back(a->Get());
  if (materials_.empty()) {
    auto plain = std::make_shared<Material>();
    plain->SetColor(color);
    materials_.push_back(std::move(plain));
  }
}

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
