#pragma once
// Triangle geometry with per-vertex positions, normals, texture coordinates and colours. Every
// edit bumps Version() so the renderer re-uploads the mesh before it next draws it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace sky {

class Mesh {
 public:
  Mesh();
  explicit Mesh(std::string name);

  // A separate copy (new id): editing it leaves the original and its other users untouched.
  std::shared_ptr<Mesh> Clone() const;

  std::uint64_t Id() const { return id_; }
  std::uint64_t Version() const { return version_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  const std::vector<Vec3>& Positions() const { return positions_; }
  const std::vector<Vec3>& Normals() const { return normals_; }
  const std::vector<Vec2>& Uvs() const { return uvs_; }
  const std::vector<Color>& Colors() const { return colors_; }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }
  std::size_t VertexCount() const { return positions_.size(); }

  // Normals, uvs and colours are optional: empty, or one per position. A mismatched array is
  // ignored when drawing (defaults are used) and reported once by Validate().
  void SetPositions(std::vector<Vec3> positions);
  void SetNormals(std::vector<Vec3> normals);
  void SetUvs(std::vector<Vec2> uvs);
  void SetColors(std::vector<Color> colors);
  // Triangles, three indices each.
  void SetIndices(std::vector<std::uint32_t> indices);
  void Clear();

  // The triangles enclose a volume and face out of it (a box, a capped cylinder, a sphere), so
  // from outside only their front faces can be seen and the renderer may skip the back ones.
  // Changing positions or indices makes it open again until said otherwise.
  bool Closed() const { return closed_; }
  void SetClosed(bool closed) { closed_ = closed; }

  // Smooth normals from the triangles (area-weighted).
  void RecalculateNormals();
  // Empty when drawable, else what is wrong.
  std::string Validate() const;

 private:
  void Touch() { ++version_; }

  std::uint64_t id_;
  std::uint64_t version_ = 1;
  std::string name_;
  std::vector<Vec3> positions_;
  std::vector<Vec3> normals_;
  std::vector<Vec2> uvs_;
  std::vector<Color> colors_;
  std::vector<std::uint32_t> indices_;
  bool closed_ = false;
};

}  // namespace sky
