/*
 * Turns designer sizes into Bullet collision shapes and keeps enabled colliders registered with
 * the physics world. A setter that changes the trigger flag, the centre or a size takes the
 * collider out of the world, stores the value and adds it again; a disabled collider has no world
 * and just stores it. Shape() builds the Bullet shape when it is first asked for, and again after
 * a size or scale change. BuildShape also stores the scaled dimensions that the box, sphere and
 * capsule point tests read, so those tests match the shape built last.
 */
#include "engine/physics/Collider.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/PhysicsWorld.h"

namespace sky {

using bullet::ToBt;

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::OnEnable() {
  // The pointer doubles as the enabled flag: OnDisable sets it back to null, and the setters touch
  // the world only while it is set.
  world_ = &PhysicsWorld::Of(Object().Owner());
  world_->Add(*this);
}

void Collider::OnDisable() {
  if (world_) world_->Remove(*this);
  world_ = nullptr;
}

void Collider::SetTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  // Re-placed on the next update: a trigger stands alone, a solid part may join a body.
  if (world_) world_->Remove(*this);
  trigger_ = trigger;
  if (world_) world_->Add(*this);
}

void Collider::SetCenter(const Vec3& center) {
  if (world_) world_->Remove(*this);
  center_ = center;
  if (world_) world_->Add(*this);
}

void Collider::ShapeChanged() {
  // Bullet objects point at their shape without owning it, so the collider leaves the world before
  // the shape is destroyed.
  if (world_) world_->Remove(*this);
  shape_.reset();
  if (world_) world_->Add(*this);
}

btCollisionShape& Collider::Shape() {
  // Mirrored objects have negative scale, which Bullet shapes can't use as a size, so the sign is
  // dropped. The comparison below is exact: the slightest scale change rebuilds the shape, and a
  // reference returned earlier is then dangling.
  const Vec3 scale = glm::abs(Object().LossyScale());
  if (!shape_ || scale != shapeScale_) {
    shapeScale_ = scale;
    shape_.reset();  // before building: a mesh shape's data is replaced by its builder
    shape_ = BuildShape(scale);
  }
  return *shape_;
}

Vec3 Collider::ShapePosition() const {
  return Object().TransformPoint(center_);
}

void BoxCollider::SetSize(const Vec3& size) {
  size_ = size;
  ShapeChanged();
}

bool BoxCollider::ContainsShapePoint(const Vec3& p) const {
  // Strict comparisons: a point exactly on a face counts as outside.
  return std::abs(p.x) < scaledHalf_.x && std::abs(p.y) < scaledHalf_.y &&
         std::abs(p.z) < scaledHalf_.z;
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vec3& scale) {
  // Bullet takes half extents. Size (2, -4, 1) at scale (1, 0.5, 3) gives (1, 1, 1.5).
  scaledHalf_ = glm::abs(size_) * scale * 0.5f;
  return std::make_unique<btBoxShape>(ToBt(scaledHalf_));
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

bool SphereCollider::ContainsShapePoint(const Vec3& p) const {
  return glm::length(p) < scaledRadius_;
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vec3& scale) {
  // A sphere can't be stretched, so the largest axis scale wins: radius 0.5 at scale (1, 2, 3)
  // becomes 1.5.
  scaledRadius_ = std::abs(radius_) * std::max({scale.x, scale.y, scale.z});
  return std::make_unique<btSphereShape>(scaledRadius_);
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // Keeps direction_ usable as an index into vectors: an axis of 5 becomes 2.
  direction_ = std::clamp(axis, 0, 2);
  ShapeChanged();
}

bool CapsuleCollider::ContainsShapePoint(const Vec3& p) const {
  Vec3 axis{0, 0, 0};
  axis[direction_] = 1;
  // Finds the nearest point on the capsule's inner segment; the point is inside when it is closer
  // to that than the radius. Clamping makes the ends round.
  const float along = std::clamp(glm::dot(p, axis), -scaledHalfSegment_, scaledHalfSegment_);
  return glm::length(p - axis * along) < scaledRadius_;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vec3& scale) {
  // Radius scales with the larger of the two cross axes, the length with the capsule's axis.
  const int a = (direction_ + 1) % 3, b = (direction_ + 2) % 3;
  scaledRadius_ = std::abs(radius_) * std::max(scale[a], scale[b]);
  // The height never falls below the diameter, so the segment can't turn negative. At scale 1,
  // radius 0.5 and height 2 leave a half segment of 0.5; height 0.6 is raised to 1, which leaves a
  // segment of 0, a plain sphere.
  const float height = std::max(std::abs(height_) * scale[direction_], 2 * scaledRadius_);
  scaledHalfSegment_ = height * 0.5f - scaledRadius_;
  const float segment = 2 * scaledHalfSegment_;
  if (direction_ == 0) return std::make_unique<btCapsuleShapeX>(scaledRadius_, segment);
  if (direction_ == 2) return std::make_unique<btCapsuleShapeZ>(scaledRadius_, segment);
  // Bullet's unsuffixed capsule lies along Y, and all three types take the length between the cap
  // centres, not the full height.
  return std::make_unique<btCapsuleShape>(scaledRadius_, segment);
}

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetTriangles(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
  convex_ = convex;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vec3& scale) {
  if (convex_) {
    if (vertices_.empty()) return std::make_unique<btEmptyShape>();
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, which would otherwise run for each point;
    // recalcLocalAabb then does it once.
    for (const Vec3& v : vertices_) hull->addPoint(ToBt(v * scale), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    return hull;
  }
  auto mesh = std::make_unique<btTriangleMesh>();
  // An incomplete last triple is ignored: 7 indices give 2 triangles. Writing the bound as i + 2
  // also avoids unsigned wraparound when there are no indices.
  for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const std::uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
    // One bad index drops its own triangle and leaves the rest: with 4 vertices, index 4 is
    // already out of range.
    if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
    mesh->addTriangle(ToBt(vertices_[a] * scale), ToBt(vertices_[b] * scale),
                      ToBt(vertices_[c] * scale));
  }
  std::unique_ptr<btCollisionShape> shape;
  // A bounding tree needs at least one triangle, so a mesh left with none gets an empty shape.
  if (mesh->getNumTriangles() == 0)
    shape = std::make_unique<btEmptyShape>();
  else
    shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
  // The Bullet shape refers to the triangle data without owning it, so the data must live as long
  // as the shape does.
  mesh_ = std::move(mesh);
  return shape;
}

SKY_REGISTER_COMPONENT(BoxCollider);
SKY_REGISTER_COMPONENT(SphereCollider);
SKY_REGISTER_COMPONENT(CapsuleCollider);
SKY_REGISTER_COMPONENT(MeshCollider);

// Declared from inside the classes, which own the fields; a loaded shape is rebuilt.
bool BoxCollider::DeclareFields() {
  using namespace declare;
  return sky::DeclareFields<BoxCollider>("BoxCollider", field("isTrigger", &BoxCollider::trigger_),
                                         field("center", &BoxCollider::center_),
                                         field("size", &BoxCollider::size_),
                                         afterLoad(&BoxCollider::ShapeChanged));
}
bool SphereCollider::DeclareFields() {
  using namespace declare;
  return sky::DeclareFields<SphereCollider>(
      "SphereCollider", field("isTrigger", &SphereCollider::trigger_),
      field("center", &SphereCollider::center_), field("radius", &SphereCollider::radius_),
      afterLoad(&SphereCollider::ShapeChanged));
}
bool CapsuleCollider::DeclareFields() {
  using namespace declare;
  return sky::DeclareFields<CapsuleCollider>(
      "CapsuleCollider", field("isTrigger", &CapsuleCollider::trigger_),
      field("center", &CapsuleCollider::center_), field("radius", &CapsuleCollider::radius_),
      field("height", &CapsuleCollider::height_),
      field("direction", &CapsuleCollider::direction_,
            [](const int& axis) {
              // Loading doesn't go through SetDirection and its clamp, so the range is checked
              // here.
              return axis >= 0 && axis <= 2
                         ? std::string()
                         : "must be 0, 1 or 2 (the x, y or z axis), got " + std::to_string(axis);
            }),
      afterLoad(&CapsuleCollider::ShapeChanged));
}
bool MeshCollider::DeclareFields() {
  using namespace declare;
  return sky::DeclareFields<MeshCollider>(
      "MeshCollider", field("isTrigger", &MeshCollider::trigger_),
      field("center", &MeshCollider::center_), field("vertices", &MeshCollider::vertices_),
      field("indices", &MeshCollider::indices_), field("convex", &MeshCollider::convex_),
      afterLoad(&MeshCollider::ShapeChanged));
}
// Runs during static initialization. The && stops at the first false result, which would leave the
// later colliders undeclared.
static const bool g_colliderFields =
    BoxCollider::DeclareFields() && SphereCollider::DeclareFields() &&
    CapsuleCollider::DeclareFields() && MeshCollider::DeclareFields();

}  // namespace sky
