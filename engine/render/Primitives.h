#pragma once
// Builders of the basic shapes, centred on the origin, with normals and texture coordinates.
// Triangles wind so that cross(b - a, c - a) points out of the surface. Box, cylinder and sphere
// are closed (Mesh::Closed); plane and dome are open.
#include <memory>

#include "engine/render/Mesh.h"

namespace sky::Primitives {

std::shared_ptr<Mesh> Box(const Vec3& size = {1, 1, 1});
// In the XZ plane facing +Y; `divisions` cells along each side.
std::shared_ptr<Mesh> Plane(float width = 10, float depth = 10, int divisions = 1);
// Along Y, with caps.
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2, int segments = 24);
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// The upper half of a sphere, open at the bottom (a parachute canopy, a sky).
std::shared_ptr<Mesh> Dome(float radius = 0.5f, int segments = 24, int rings = 8);

}  // namespace sky::Primitives
