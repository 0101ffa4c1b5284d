#pragma once
// Draws a mesh with a material at its scene object's placement. The mesh and materials are
// shared: replace the mesh with a Clone() before editing it when other objects use it too.
// Scene files describe the mesh as a primitive ("Box", "Plane", "Cylinder", "Sphere", "Dome")
// with a size, and the materials as MaterialAsset resources (else a plain colour).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace sky {

class MaterialAsset;

class MeshRenderer : public Component {
 public:
  // Designer fields, turned into the mesh and materials when the scene file is read.
  std::string primitive;
  Vec3 size{1, 1, 1};
  std::vector<Ref<MaterialAsset>> materialAssets;
  Color color{1, 1, 1, 1};  // when no material asset is given
  void ApplyDesign();

  const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

  // The first material draws the mesh; the list keeps the rest for swapping looks.
  const std::shared_ptr<Material>& GetMaterial() const;
  void SetMaterial(std::shared_ptr<Material> material);
  const std::vector<std::shared_ptr<Material>>& Materials() const { return materials_; }
  void SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
  }

 private:
  std::shared_ptr<Mesh> mesh_;
  std::vector<std::shared_ptr<Material>> materials_;
};

}  // namespace sky
