#pragma once
// Collision shapes on scene objects. A collider under a rigid body moves with it; any other
// collider is static and follows its object's transform. A trigger detects overlaps without
// colliding and reports enter, stay and exit to the components of both objects.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

class btCollisionShape;
class btCollisionObject;
class btTriangleMesh;

namespace sky {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool IsTrigger() const { return trigger_; }
  void SetTrigger(bool trigger);
  // Offset of the shape from the object's origin, in the object's local space.
  const Vec3& Center() const { return center_; }
  void SetCenter(const Vec3& center);
  const std::string& Tag() const { return Object().Tag(); }
  bool CompareTag(const std::string& tag) const { return Object().CompareTag(tag); }
  // The rigid body this collider moves with, if any.
  Rigidbody* AttachedRigidbody() const { return owner_; }

  void OnEnable() override;
  void OnDisable() override;

  // Host-internal: the Bullet shape at the object's current scale.
  btCollisionShape& Shape();
  // Whether a point in the shape's own space (centre at the origin, scaled) lies inside.
  virtual bool ContainsShapePoint(const Vec3& point) const {
    (void)point;
    return false;
  }
  // Meshes and triggers never join a body's compound shape.
  virtual bool StaysSeparate() const { return trigger_; }
  // World placement of the shape (object transform with the centre offset applied).
  Vec3 ShapePosition() const;

 protected:
  virtual std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) = 0;
  // A size field changed: the shape is rebuilt before the next step.
  void ShapeChanged();

  // Designer fields of every collider.
  bool trigger_ = false;
  Vec3 center_{0, 0, 0};

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;
  std::unique_ptr<btCollisionShape> shape_;
  Vec3 shapeScale_{1, 1, 1};
  // Placement when this collider stands alone (static or trigger).
  std::unique_ptr<btCollisionObject> solo_;
  bool soloInWorld_ = false;
  Rigidbody* owner_ = nullptr;
  bool placed_ = false;
  bool countedAsTrigger_ = false;  // what the world counted when it took this collider
  PhysicsWorld* world_ = nullptr;
};

class BoxCollider : public Collider {
 public:
  static bool DeclareFields();
  const Vec3& Size() const { return size_; }
  void SetSize(const Vec3& size);
  bool ContainsShapePoint(const Vec3& point) const override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) override;

 private:
  Vec3 size_{1, 1, 1};
  Vec3 scaledHalf_{0.5f, 0.5f, 0.5f};
};

class SphereCollider : public Collider {
 public:
  static bool DeclareFields();
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  bool ContainsShapePoint(const Vec3& point) const override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) override;

 private:
  float radius_ = 0.5f;
  float scaledRadius_ = 0.5f;
};

// A capsule along one local axis (0 = X, 1 = Y, 2 = Z); height includes both caps.
class CapsuleCollider : public Collider {
 public:
  static bool DeclareFields();
  float Radius() const { return radius_; }
  float Height() const { return height_; }
  int Direction() const { return direction_; }
  void SetRadius(float radius);
  void SetHeight(float height);
  void SetDirection(int axis);
  bool ContainsShapePoint(const Vec3& point) const override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) override;

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
  float scaledRadius_ = 0.5f;
  float scaledHalfSegment_ = 0.5f;
};

// A triangle mesh. As triangles it is static (ramps, terrain) and never moves with a rigid
// body; made convex (the hull of its vertices) it can be part of one, like a broken piece.
class MeshCollider : public Collider {
 public:
  static bool DeclareFields();
  MeshCollider();
  ~MeshCollider() override;
  // Triangles as index triples into the vertices, in the object's local space.
  void SetTriangles(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
  bool IsConvex() const { return convex_; }
  void SetConvex(bool convex);
  bool StaysSeparate() const override { return trigger_ || !convex_; }

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) override;

 private:
  std::vector<Vec3> vertices_;
  std::vector<std::uint32_t> indices_;
  bool convex_ = false;
  std::unique_ptr<btTriangleMesh> mesh_;
};

}  // namespace sky
