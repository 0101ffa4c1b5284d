/*
 * Holds triangle geometry in main memory and marks it so that a holder of a copy can tell when
 * that copy is stale. The id is unique in the process, and Touch raises the version on each array
 * change. Setters accept arrays that disagree in length; Validate checks them on request.
 */
#include "engine/render/Mesh.h"

#include <atomic>

namespace sky {
namespace {
std::uint64_t NextId() {
  // Atomic, so meshes made on different threads still get distinct ids.
  static std::atomic<std::uint64_t> next{1};
  return next++;
}
}  // namespace

Mesh::Mesh() : id_(NextId()) {}
Mesh::Mesh(std::string name) : id_(NextId()), name_(std::move(name)) {}

std::shared_ptr<Mesh> Mesh::Clone() const {
  auto copy = std::make_shared<Mesh>(name_);
  // Written straight to the fields, so the copy starts at version 1 whatever the original's
  // version.
  copy->positions_ = positions_;
  copy->normals_ = normals_;
  copy->uvs_ = uvs_;
  copy->colors_ = colors_;
  copy->indices_ = indices_;
  copy->closed_ = closed_;
  return copy;
}

void Mesh::SetPositions(std::vector<Vec3> positions) {
  positions_ = std::move(positions);
  closed_ = false;
  Touch();
}
void Mesh::SetNormals(std::vector<Vec3> normals) {
  normals_ = std::move(normals);
  Touch();
}
void Mesh::SetUvs(std::vector<Vec2> uvs) {
  uvs_ = std::move(uvs);
  Touch();
}
void Mesh::SetColors(std::vector<Color> colors) {
  colors_ = std::move(colors);
  Touch();
}
void Mesh::SetIndices(std::vector<std::uint32_t> indices) {
  indices_ = std::move(indices);
  closed_ = false;
  Touch();
}
void Mesh::Clear() {
  positions_.clear();
  normals_.clear();
  uvs_.clear();
  colors_.clear();
  indices_.clear();
  closed_ = false;
  Touch();
}

void Mesh::RecalculateNormals() {
  std::vector<Vec3> normals(positions_.size(), Vec3(0));
  for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
    std::uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
    if (a >= positions_.size() || b >= positions_.size() || c >= positions_.size()) continue;
    // Winding of the builders: cross(b - a, c - a) points out of the surface.
    Vec3 n = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
    // The cross product is twice the triangle's area long, so adding it unnormalised weights by
    // size: areas 3 and 1 pull 6 to 2.
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vec3& n : normals) {
    float len = glm::length(n);
    // A vertex in no valid triangle, or whose faces cancel out, sums to about zero and cannot be
    // normalised, so it points up.
    n = len > Math::kEpsilon ? n / len : Math::kUp;
  }
  normals_ = std::move(normals);
  Touch();
}

std::string Mesh::Validate() const {
  const std::size_t n = positions_.size();
  if (!normals_.empty() && normals_.size() != n) return "normals count differs from positions";
  if (!uvs_.empty() && uvs_.size() != n) return "uvs count differs from positions";
  if (!colors_.empty() && colors_.size() != n) return "colors count differs from positions";
  if (indices_.size() % 3 != 0) return "index count is not a multiple of 3";
  for (std::uint32_t i : indices_)
    if (i >= n) return "index " + std::to_string(i) + " out of range";
  return {};
}

}  // namespace sky
