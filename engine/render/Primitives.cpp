/*
 * Generates the vertices and triangles of a box, plane, cylinder, sphere and dome. Each shape
 * function fills a local Builder through Vertex, passes the returned indices to Triangle and ends
 * with Build, which moves the arrays into a new Mesh. Vertices must be added before the triangles
 * that use them, because Triangle reads their positions to settle the winding. Sphere and Dome
 * share SphereBand and differ mainly in how far down from the pole it runs.
 */
#include "engine/render/Primitives.h"

#include <cmath>

namespace sky::Primitives {
namespace {

// The three vertex arrays grow together in Vertex, so one index names the same vertex in all of
// them.
struct Builder {
  std::vector<Vec3> positions, normals;
  std::vector<Vec2> uvs;
  std::vector<std::uint32_t> indices;

  std::uint32_t Vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
    positions.push_back(p);
    normals.push_back(n);
    uvs.push_back(uv);
    return static_cast<std::uint32_t>(positions.size() - 1);
  }
  // Adds a triangle, flipping it when it would face against `outward`.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vec3& outward) {
    Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    if (glm::dot(n, outward) < 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
  }
  // Moves the arrays out, so a builder makes one mesh and is then spent.
  std::shared_ptr<Mesh> Build(const char* name, bool closed) {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetPositions(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetUvs(std::move(uvs));
    mesh->SetIndices(std::move(indices));
    mesh->SetClosed(closed);
    return mesh;
  }
};

// Rings from the top pole (v = 0) down to `maxPolar` radians; shared by sphere and dome. Pole
// rows skip the triangle that would collapse to a line.
void SphereBand(Builder& b, float radius, int segments, int rings, float maxPolar) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 1);
  const std::uint32_t start = static_cast<std::uint32_t>(b.positions.size());
  for (int r = 0; r <= rings; ++r) {
    float polar = maxPolar * float(r) / float(rings);
    // Runs to s == segments: the last column repeats the place of the first but carries U 1
    // instead of 0, so the texture does not run backwards across the seam.
    for (int s = 0; s <= segments; ++s) {
      float azimuth = 2 * Math::kPi * float(s) / float(segments);
      Vec3 n{std::sin(polar) * std::cos(azimuth), std::cos(polar),
             std::sin(polar) * std::sin(azimuth)};
      // n has length 1, so it is the normal and, scaled, the position. V is 1 on the first ring
      // and 0 on the last.
      b.Vertex(n * radius, n, {float(s) / float(segments), 1 - float(r) / float(rings)});
    }
  }
  const std::uint32_t row = static_cast<std::uint32_t>(segments + 1);
  const bool closedBottom = maxPolar > Math::kPi - 1e-4f;
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      std::uint32_t i0 = start + r * row + s, i1 = i0 + 1, i2 = i0 + row, i3 = i2 + 1;
      // The band is centred on the origin, so the sum of the corners points outwards through the
      // quad.
      Vec3 out = b.positions[i0] + b.positions[i1] + b.positions[i2] + b.positions[i3];
      if (r != 0) b.Triangle(i0, i1, i2, out);  // the pole row has a degenerate edge
      // On the last row of a full sphere i2 and i3 meet at the bottom pole, so this half has no
      // area. With 24 segments and 16 rings, 2 * 24 * 16 - 2 * 24 = 720 triangles remain.
      if (!(closedBottom && r == rings - 1)) b.Triangle(i1, i3, i2, out);
    }
  }
}

}  // namespace

std::shared_ptr<Mesh> Box(const Vec3& size) {
  Builder b;
  const Vec3 h = size * 0.5f;
  const Vec3 faces[6][3] = {
      // normal, u, v with cross(u, v) = normal
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& f : faces) {
    const Vec3 n = f[0], u = f[1], v = f[2];
    // Componentwise: size {2, 4, 6} gives h {1, 2, 3}, so the +X face has its centre at {1, 0, 0}
    // and half edges of 3 along Z and 2 along Y.
    const Vec3 c = n * h;
    const Vec3 du = u * h, dv = v * h;
    // Each face gets four vertices of its own, since a corner shared between faces could hold only
    // one normal.
    std::uint32_t i0 = b.Vertex(c - du - dv, n, {0, 0});
    std::uint32_t i1 = b.Vertex(c + du - dv, n, {1, 0});
    std::uint32_t i2 = b.Vertex(c + du + dv, n, {1, 1});
    std::uint32_t i3 = b.Vertex(c - du + dv, n, {0, 1});
    b.Triangle(i0, i1, i2, n);
    b.Triangle(i0, i2, i3, n);
  }
  return b.Build("Box", true);
}

std::shared_ptr<Mesh> Plane(float width, float depth, int divisions) {
  Builder b;
  divisions = std::max(divisions, 1);
  const Vec3 up{0, 1, 0};
  for (int z = 0; z <= divisions; ++z)
    for (int x = 0; x <= divisions; ++x) {
      float fx = float(x) / float(divisions), fz = float(z) / float(divisions);
      b.Vertex({(fx - 0.5f) * width, 0, (fz - 0.5f) * depth}, up, {fx, fz});
    }
  const std::uint32_t row = static_cast<std::uint32_t>(divisions + 1);
  for (int z = 0; z < divisions; ++z)
    for (int x = 0; x < divisions; ++x) {
      // With 2 divisions a row has 3 vertices, so the cell x = 1, z = 1 has the corners 4, 5, 7
      // and 8.
      std::uint32_t i0 = z * row + x, i1 = i0 + 1, i2 = i0 + row, i3 = i2 + 1;
      b.Triangle(i0, i2, i3, up);
      b.Triangle(i0, i3, i1, up);
    }
  return b.Build("Plane", false);
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
  Builder b;
  segments = std::max(segments, 3);
  const float h = height * 0.5f;
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * Math::kPi * float(s) / float(segments);
    Vec3 n{std::cos(a), 0, std::sin(a)};
    float u = float(s) / float(segments);
    b.Vertex(n * radius + Vec3(0, h, 0), n, {u, 1});
    b.Vertex(n * radius - Vec3(0, h, 0), n, {u, 0});
  }
  for (int s = 0; s < segments; ++s) {
    // The side vertices were added first, in top and bottom pairs, so column s has its top at 2 *
    // s and its bottom right after it.
    std::uint32_t t0 = 2 * s, b0 = t0 + 1, t1 = t0 + 2, b1 = t0 + 3;
    Vec3 out = b.positions[t0] + b.positions[t1];
    out.y = 0;
    b.Triangle(t0, b0, t1, out);
    b.Triangle(t1, b0, b1, out);
  }
  // The caps repeat the rim because their normals point along Y, not outwards like those of the
  // side.
  for (float side : {1.0f, -1.0f}) {
    Vec3 n{0, side, 0};
    std::uint32_t centre = b.Vertex({0, side * h, 0}, n, {0.5f, 0.5f});
    std::uint32_t first = static_cast<std::uint32_t>(b.positions.size());
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * Math::kPi * float(s) / float(segments);
      b.Vertex({std::cos(a) * radius, side * h, std::sin(a) * radius}, n,
               {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    // A fan around the centre in the same order for both caps; that order faces down, so Triangle
    // flips it for the top one.
    for (int s = 0; s < segments; ++s) b.Triangle(centre, first + s, first + s + 1, n);
  }
  return b.Build("Cylinder", true);
}

std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) {
  Builder b;
  // At least 2 rings: with a single one the quads would touch both poles, and SphereBand would
  // skip both halves of each.
  SphereBand(b, radius, segments, std::max(rings, 2), Math::kPi);
  return b.Build("Sphere", true);
}

std::shared_ptr<Mesh> Dome(float radius, int segments, int rings) {
  Builder b;
  SphereBand(b, radius, segments, rings, Math::kPi * 0.5f);
  return b.Build("Dome", false);
}

}  // namespace sky::Primitives
