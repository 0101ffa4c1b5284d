// Designer fields of the render components. A mesh renderer names a primitive shape and its
// size, and its materials by resource path (MaterialAsset).
#include <cstdio>
#include <string>

#include "engine/assets/Fields.h"
#include "engine/assets/PropertyFields.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

namespace sky {

// The stored form of a renderer's mesh: a primitive of Primitives.h. Box: size; Plane: size x
// and z; Cylinder: diameter size.x, height size.y; Sphere and Dome: diameter size.x.
struct MeshShape {
  std::string shape;  // "Box", "Plane", "Cylinder", "Sphere", "Dome"; empty for none
  Vec3 size{1, 1, 1};
};

SKY_FIELDS(MeshShape, field("shape", &MeshShape::shape), field("size", &MeshShape::size));

SKY_FIELDS(Camera, field("fieldOfView", &Camera::fieldOfView),
           field("nearPlane", &Camera::nearPlane), field("farPlane", &Camera::farPlane),
           field("clearColor", &Camera::clearColor));
SKY_FIELDS(DirectionalLight, field("color", &DirectionalLight::color),
           field("intensity", &DirectionalLight::intensity),
           field("ambient", &DirectionalLight::ambient));

namespace {

// The mesh's name keeps the shape, so the renderer writes back what it was built from.
std::string ShapeName(const MeshShape& s) {
  return s.shape + " " + std::to_string(s.size.x) + " " + std::to_string(s.size.y) + " " +
         std::to_string(s.size.z);
}

std::shared_ptr<Mesh> BuildShape(const MeshShape& s) {
  std::shared_ptr<Mesh> mesh;
  if (s.shape == "Box") mesh = Primitives::Box(s.size);
  if (s.shape == "Plane") mesh = Primitives::Plane(s.size.x, s.size.z);
  if (s.shape == "Cylinder") mesh = Primitives::Cylinder(s.size.x * 0.5f, s.size.y);
  if (s.shape == "Sphere") mesh = Primitives::Sphere(s.size.x * 0.5f);
  if (s.shape == "Dome") mesh = Primitives::Dome(s.size.x * 0.5f);
  if (mesh) mesh->SetName(ShapeName(s));
  return mesh;
}

MeshShape ShapeOf(const MeshRenderer& renderer) {
  MeshShape s;
  const auto& mesh = renderer.GetMesh();
  if (!mesh) return s;
  char shape[32] = {};
  if (std::sscanf(mesh->Name().c_str(), "%31s %f %f %f", shape, &s.size.x, &s.size.y, &s.size.z) ==
      4)
    s.shape = shape;
  return s;
}

std::vector<Ref<MaterialAsset>> MaterialsOf(const MeshRenderer& renderer) {
  std::vector<Ref<MaterialAsset>> out;
  for (const auto& m : renderer.Materials()) out.push_back(MaterialAsset::Of(m.get()));
  return out;
}

const bool kDeclared = [] {
  DeclarePropertyFields<MeshRenderer>(
      "MeshRenderer",
      {{"mesh",
        [](void* o, const Json& j, ReadContext& ctx) {
          MeshShape s;
          if (!ReadValue(j, s, ctx)) return false;
          auto mesh = BuildShape(s);
          if (!mesh && !s.shape.empty())
            return ctx.Fail("unknown shape '" + s.shape +
                            "' (expected Box, Plane, Cylinder, Sphere or Dome)");
          static_cast<MeshRenderer*>(o)->SetMesh(std::move(mesh));
          return true;
        },
        [](const void* o, WriteContext& ctx) {
          return WriteValue(ShapeOf(*static_cast<const MeshRenderer*>(o)), ctx);
        }},
       {"materials",
        [](void* o, const Json& j, ReadContext& ctx) {
          std::vector<Ref<MaterialAsset>> assets;
          if (!ReadValue(j, assets, ctx)) return false;
          std::vector<std::shared_ptr<Material>> materials;
          for (auto& asset : assets)
            materials.push_back(asset ? asset->Get() : std::make_shared<Material>());
          static_cast<MeshRenderer*>(o)->SetMaterials(std::move(materials));
          return true;
        },
        [](const void* o, WriteContext& ctx) {
          return WriteValue(MaterialsOf(*static_cast<const MeshRenderer*>(o)), ctx);
        }}});
  return true;
}();

}  // namespace
}  // namespace sky
