#pragma once
// Draws a mesh with a material at its scene object's placement. The mesh and materials are
// shared: replace the mesh with a Clone() before editing it when other objects use it too.
// Scene files describe the mesh as a primitive ("Box", "Plane", "Cylinder", "Sphere", "Dome")
// with a size (a sphere's or dome's is its diameter and, when not 0, its height), and the materials
// as MaterialAsset resources (else a plain colour).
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

  // The designed primitive's own mesh is made on the first ask: until then nothing can have
  // edited it, and the renderer draws the shared unit mesh.
  const std::shared_ptr<Mesh>& GetMesh() const;
  void SetMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    designPending_ = false;
  }

  // What the renderer draws: while the mesh is the designed primitive, unedited, it is the
  // primitive's shared unit mesh scaled by `scale`, so every box (or cylinder...) of a material
  // is one instanced draw; otherwise the mesh itself with scale (1, 1, 1). Empty: nothing.
  const std::shared_ptr<Mesh>& DrawnMesh(Vec3& scale) const;

  // Whether the shadow map sees this mesh (flat ground needs not cast).
  bool castShadows = true;

  // The first material draws the mesh; the list keeps the rest for swapping looks.
  const std::shared_ptr<Material>& GetMaterial() const;
  void SetMaterial(std::shared_ptr<Material> material);
  const std::vector<std::shared_ptr<Material>>& Materials() const { return materials_; }
  void SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
  }

 private:
  void BuildDesign() const;

  mutable std::shared_ptr<Mesh> mesh_;
  mutable bool designPending_ = false;  // mesh_ is the design, not made yet
  std::shared_ptr<Mesh> unitMesh_;      // the designed primitive at unit size
  mutable std::uint64_t designedId_ = 0, designedVersion_ = 0;
  Vec3 unitScale_{1, 1, 1};
  std::vector<std::shared_ptr<Material>> materials_;
};

}  // namespace sky
