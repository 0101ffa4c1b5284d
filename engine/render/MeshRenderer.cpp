/*
 * Turns the designer fields into something drawable, putting off the per-object mesh for as long
 * as it can. ApplyDesign, run after loading, picks a shared unit mesh and a scale; DrawnMesh hands
 * out that pair until GetMesh makes BuildDesign create a private mesh at full size. An edit to
 * that mesh changes its version, after which DrawnMesh returns the mesh itself.
 */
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
           field("color", &MeshRenderer::color), field("castShadows", &MeshRenderer::castShadows),
           afterLoad(&MeshRenderer::ApplyDesign));

namespace {

// One unit mesh per primitive for the whole process: instanced draws group on the mesh.
const std::shared_ptr<Mesh>& UnitPrimitive(const std::string& primitive) {
  // All five are built on the first call and live until the process ends, so the returned
  // references stay valid.
  static const std::shared_ptr<Mesh> box = Primitives::Box(), plane = Primitives::Plane(1, 1),
                                     cylinder = Primitives::Cylinder(0.5f, 1),
                                     sphere = Primitives::Sphere(0.5f),
                                     dome = Primitives::Dome(0.5f);
  static const std::shared_ptr<Mesh> none;
  if (primitive == "Box") return box;
  if (primitive == "Plane") return plane;
  if (primitive == "Cylinder") return cylinder;
  if (primitive == "Sphere") return sphere;
  if (primitive == "Dome") return dome;
  return none;
}

}  // namespace

const std::shared_ptr<Mesh>& MeshRenderer::GetMesh() const {
  if (designPending_) BuildDesign();
  return mesh_;
}

const std::shared_ptr<Mesh>& MeshRenderer::DrawnMesh(Vec3& scale) const {
  // A private mesh that was merely read still has the id and version noted by BuildDesign, so it
  // keeps drawing as the shared one. A mesh given to SetMesh has another id and fails the test.
  if (designPending_ ||
      (unitMesh_ && mesh_ && mesh_->Id() == designedId_ && mesh_->Version() == designedVersion_)) {
    scale = unitScale_;
    return unitMesh_;
  }
  scale = Vec3(1, 1, 1);
  return mesh_;
}

void MeshRenderer::BuildDesign() const {
  designPending_ = false;
  const Vec3 s = size;
  if (primitive == "Box") {
    mesh_ = Primitives::Box(s);
  } else if (primitive == "Plane") {
    mesh_ = Primitives::Plane(s.x, s.z);
  } else if (primitive == "Cylinder") {
    mesh_ = Primitives::Cylinder(s.x * 0.5f, s.y);
  } else {
    // Sphere and Dome share this branch. With size (2, 1, 2) the radius is 1 and the height 1, so
    // each y is multiplied by 1 / 2.
    const float height = unitScale_.y;
    mesh_ = primitive == "Sphere" ? Primitives::Sphere(s.x * 0.5f) : Primitives::Dome(s.x * 0.5f);
    if (height != s.x) {
      std::vector<Vec3> squashed = mesh_->Positions();
      for (Vec3& p : squashed) p.y *= height / s.x;
      mesh_->SetPositions(std::move(squashed));
      // Squashing tilts the surface, so the round shape's normals no longer fit.
      mesh_->RecalculateNormals();
      mesh_->SetClosed(true);  // squashed, still whole
    }
  }
  // Noted last, because the edits above raise the version.
  designedId_ = mesh_->Id();
  designedVersion_ = mesh_->Version();
}

void MeshRenderer::ApplyDesign() {
  const Vec3 s = size;
  unitMesh_ = UnitPrimitive(primitive);
  if (primitive == "Box") {
    unitScale_ = s;
  } else if (primitive == "Plane") {
    unitScale_ = {s.x, 1, s.z};
  } else if (primitive == "Cylinder") {
    // The depth is ignored: size (2, 3, 9) scales by (2, 3, 2), matching the radius 1 and height 3
    // that BuildDesign uses.
    unitScale_ = {s.x, s.y, s.x};
  } else if (primitive == "Sphere" || primitive == "Dome") {
    // Diameter across; the height is the diameter unless given.
    unitScale_ = {s.x, s.y > 0 ? s.y : s.x, s.x};
  } else if (!primitive.empty()) {
    Log::Error("MeshRenderer on '" + Object().Name() + "': unknown primitive '" + primitive +
               "' (Box, Plane, Cylinder, Sphere, Dome)");
  }
  if (unitMesh_) {
    // Any earlier mesh is dropped, so the next GetMesh builds from the new fields.
    mesh_.reset();
    designPending_ = true;
  }
  materials_.clear();
  for (const Ref<MaterialAsset>& asset : materialAssets)
    if (MaterialAsset* a = asset.Get()) materials_.push_back(a->Get());
  // No asset resolved: this renderer gets a material of its own, so recolouring it leaves other
  // objects alone.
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
