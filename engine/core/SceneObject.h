#pragma once
// A node of the scene: name, tag, own active flag, parent and ordered children, a transform and
// its components. The scene (Engine) owns objects; an object owns its components.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneWalk.h"

namespace sky {

class Engine;

class SceneObject : public RefTarget {
 public:
  ~SceneObject() override;

  Engine& Owner() const { return *engine_; }
  std::uint64_t Id() const { return id_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }

  bool IsActiveSelf() const { return activeSelf_; }
  // Kept up to date by SetActive and SetParent, so asking costs nothing on deep chains.
  bool IsActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Survives scene loads; only root objects can (a child follows its root).
  bool SurvivesSceneLoad() const { return survivesSceneLoad_; }
  void SetSurvivesSceneLoad(bool survives);

  // Hierarchy.
  SceneObject* Parent() const { return parent_; }
  // Reparents under `parent` (nullptr: a root). `keepWorld` keeps the world placement;
  // otherwise the local values stay and the world placement follows the new parent.
  void SetParent(SceneObject* parent, bool keepWorld = true);
  std::size_t ChildCount() const { return children_.size(); }
  SceneObject* Child(std::size_t index) const;
  const std::vector<SceneObject*>& Children() const { return children_; }
  // Index among the parent's children, or among the scene's roots for a root object.
  std::size_t SiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  // Direct child by name, or a path "a/b/c" below this object.
  SceneObject* Find(const std::string& path) const;
  bool IsChildOf(const SceneObject& ancestor) const;
  SceneObject& Root();
  // "Root/child/grandchild".
  std::string Path() const;

  // Transform: local values, world values derived from the ancestors.
  const Vec3& LocalPosition() const { return localPosition_; }
  const Quat& LocalRotation() const { return localRotation_; }
  const Vec3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& position);
  void SetLocalRotation(const Quat& rotation);
  void SetLocalScale(const Vec3& scale);
  Vec3 LocalEulerAngles() const { return Math::ToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Math::FromEuler(degrees)); }

  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 LossyScale() const;
  void SetPosition(const Vec3& position);
  void SetRotation(const Quat& rotation);
  void SetPositionAndRotation(const Vec3& position, const Quat& rotation);
  Vec3 EulerAngles() const { return Math::ToEuler(Rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(Math::FromEuler(degrees)); }

  Vec3 Forward() const { return Rotation() * Math::kForward; }
  Vec3 Up() const { return Rotation() * Math::kUp; }
  Vec3 Right() const { return Rotation() * Math::kRight; }
  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const;
  void Translate(const Vec3& worldDelta) { SetPosition(Position() + worldDelta); }
  void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
  // Bumped by every change of this object's world placement (an ancestor's move included).
  std::uint64_t TransformVersion() const;

  // Components.
  template <class T>
  T* AddComponent();
  Component* AddComponent(const ComponentType& type);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Engine;
  explicit SceneObject(Engine& engine, std::string name);

  Component* Attach(std::unique_ptr<Component> component, const ComponentType& type);
  void MarkTransformDirty();
  void RefreshWorld() const;
  void ComputeWorld() const;
  void RefreshActive(bool wasActive);

  Engine* engine_;
  std::uint64_t id_ = 0;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool survivesSceneLoad_ = false;
  bool pendingDestroy_ = false;
  bool destroyed_ = false;
  std::uint64_t sceneLoad_ = 0;  // which scene load brought the object
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;

  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  // World values, refreshed together from the parent's when dirty.
  mutable Mat4 world_{1.0f};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable Vec3 lossyScale_{1, 1, 1};
  mutable bool worldDirty_ = true;
  mutable std::uint64_t worldVersion_ = 1;
};

template <class T>
T* SceneObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>);
  const ComponentType& type = ComponentRegistry::Get().Of<T>();
  return static_cast<T*>(Attach(std::make_unique<T>(), type));
}

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components_)
    if (c->IsAlive())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (c->IsAlive())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  WalkSubtree(*this, [&](const SceneObject& o) {
    if (!includeInactive && !o.activeInHierarchy_) return WalkStep::SkipChildren;
    found = o.GetComponent<T>();
    return found ? WalkStep::Stop : WalkStep::Descend;
  });
  return found;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  WalkSubtree(*this, [&](const SceneObject& o) {
    if (!includeInactive && !o.activeInHierarchy_) return WalkStep::SkipChildren;
    for (const auto& c : o.components_)
      if (c->IsAlive())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return WalkStep::Descend;
  });
  return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (T* found = o->GetComponent<T>()) return found;
  return nullptr;
}

}  // namespace sky
