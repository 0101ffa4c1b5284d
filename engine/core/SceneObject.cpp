/*
 * Keeps the scene tree and the placement of its nodes. Setters write local values and mark the
 * whole subtree dirty; world matrix, rotation and scale are recomputed only when a getter asks, by
 * way of RefreshWorld, so even const getters write to the caches. World setters first turn their
 * argument into the parent's space, which leaves the local values as the one source. Parent links
 * and child lists change together, with roots held in the engine's list, and changes of effective
 * activity are passed to the engine.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace sky {

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool was = activeInHierarchy_;
  activeSelf_ = active;
  RefreshActive(was);
}

// `wasActive` must be read before the own flag or the parent changes, as the comparison is against
// the old state. The new value is handed to the engine; activeInHierarchy_ is not written here.
void SceneObject::RefreshActive(bool wasActive) {
  const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (now != wasActive) engine_->ActivationChanged(*this, now);
}

SceneObject* SceneObject::Child(std::size_t index) const {
  return index < children_.size() ? children_[index] : nullptr;
}

std::size_t SceneObject::SiblingIndex() const {
  if (parent_) {
    const auto& list = parent_->children_;
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), this) - list.begin());
  }
  // A root counts among the roots its scene load brought (survivors of earlier loads keep
  // their own scene).
  std::size_t index = 0;
  // With roots A (load 1), B and C (load 2), C gets index 1, as A is skipped.
  for (const SceneObject* root : engine_->roots_) {
    if (root == this) break;
    if (root->sceneLoad_ == sceneLoad_) ++index;
  }
  return index;
}

void SceneObject::SetSurvivesSceneLoad(bool survives) {
  if (survives && parent_) {
    Log::Warning("Only root objects survive scene loads: " + Path());
    return;
  }
  survivesSceneLoad_ = survives;
}

void SceneObject::SetSiblingIndex(std::size_t index) {
  auto& list = parent_ ? parent_->children_ : engine_->roots_;
  list.erase(std::find(list.begin(), list.end(), this));
  // Clamped after the removal, so the index is the final position: in [A, B, C], moving A to 5
  // clamps to 2 and gives [B, C, A].
  index = std::min(index, list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  // A childless object is no ancestor of anything: no walk up a deep chain.
  if (parent == parent_ || parent == this ||
      (parent && !children_.empty() && parent->IsChildOf(*this)))
    return;
  Vec3 position, scale;
  Quat rotation;
  // World values are derived from the parent, so they must be read before the links change.
  if (keepWorld) {
    position = Position();
    rotation = Rotation();
    scale = LossyScale();
  }
  const bool wasActive = activeInHierarchy_;

  // From the back: the object most often moved is the one added last.
  auto& from = parent_ ? parent_->children_ : engine_->roots_;
  // base() of a reverse iterator points one past the element found, hence the step back.
  from.erase(std::prev(std::find(from.rbegin(), from.rend(), this).base()));
  parent_ = parent;
  (parent_ ? parent_->children_ : engine_->roots_).push_back(this);
  if (parent_) survivesSceneLoad_ = false;

  if (keepWorld) {
    const Vec3 parentScale = parent_ ? parent_->LossyScale() : Vec3(1);
    // Divides by the size of the parent's scale and puts its sign back: world 4 under parent -2
    // gives -2, and -2 * -2 is 4 again. The epsilon keeps a zero parent scale from dividing by
    // zero, and the nudge makes its sign 1 instead of 0.
    localScale_ = scale / glm::max(glm::abs(parentScale), Vec3(Math::kEpsilon)) *
                  glm::sign(parentScale + Vec3(Math::kEpsilon * 0.5f));
    MarkTransformDirty();
    SetPositionAndRotation(position, rotation);
  } else {
    MarkTransformDirty();
  }
  RefreshActive(wasActive);
}

SceneObject* SceneObject::Find(const std::string& path) const {
  const SceneObject* at = this;
  std::size_t start = 0;
  // For "a/b" the first round looks up "a" below this object, the second "b" below that. The first
  // child with a matching name wins, with no return to a namesake if the rest fails. An empty path
  // or a trailing slash looks for a child with an empty name.
  while (at && start <= path.size()) {
    const auto slash = path.find('/', start);
    const std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const SceneObject* next = nullptr;
    for (SceneObject* child : at->children_)
      if (child->name_ == part) {
        next = child;
        break;
      }
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<SceneObject*>(at == this ? nullptr : at);
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* o = parent_; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

SceneObject& SceneObject::Root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

std::string SceneObject::Path() const {
  std::vector<const std::string*> names;
  for (const SceneObject* o = this; o; o = o->parent_) names.push_back(&o->name_);
  std::string path = *names.back();
  for (auto it = names.rbegin() + 1; it != names.rend(); ++it) path += "/" + **it;
  return path;
}

// Goes down even into subtrees already dirty, so every change bumps each version, and descendants
// of a dirty object stay dirty, which RefreshWorld relies on.
void SceneObject::MarkTransformDirty() {
  WalkSubtree(*this, [](SceneObject& o) {
    o.worldDirty_ = true;
    ++o.worldVersion_;
    return WalkStep::Descend;
  });
}

void SceneObject::SetLocalPosition(const Vec3& position) {
  localPosition_ = position;
  MarkTransformDirty();
}

void SceneObject::SetLocalRotation(const Quat& rotation) {
  localRotation_ = glm::normalize(rotation);
  MarkTransformDirty();
}

void SceneObject::SetLocalScale(const Vec3& scale) {
  localScale_ = scale;
  MarkTransformDirty();
}

void SceneObject::RefreshWorld() const {
  if (!worldDirty_) return;
  if (!parent_ || !parent_->worldDirty_) return ComputeWorld();
  // A dirty object's dirty ancestors form an unbroken line (a change dirties the whole subtree):
  // refresh it from its top down.
  std::vector<const SceneObject*> line;
  for (const SceneObject* o = this; o && o->worldDirty_; o = o->parent_) line.push_back(o);
  for (auto it = line.rbegin(); it != line.rend(); ++it) (*it)->ComputeWorld();
}

// Reads the parent's cached values as they are, so the parent must be clean first. Scale applies
// first, then rotation, then translation. lossyScale_ is a plain per-axis product and leaves out
// any skew from a rotated, unevenly scaled parent.
void SceneObject::ComputeWorld() const {
  const Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
  if (parent_) {
    world_ = parent_->world_ * local;
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    lossyScale_ = parent_->lossyScale_ * localScale_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    lossyScale_ = localScale_;
  }
  worldDirty_ = false;
}

const Mat4& SceneObject::LocalToWorld() const {
  RefreshWorld();
  return world_;
}

std::uint64_t SceneObject::TransformVersion() const {
  return worldVersion_;
}

Vec3 SceneObject::Position() const {
  return Vec3(LocalToWorld()[3]);
}

Quat SceneObject::Rotation() const {
  RefreshWorld();
  return worldRotation_;
}

Vec3 SceneObject::LossyScale() const {
  RefreshWorld();
  return lossyScale_;
}

void SceneObject::SetPosition(const Vec3& position) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
  MarkTransformDirty();
}

void SceneObject::SetRotation(const Quat& rotation) {
  localRotation_ =
      glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
  MarkTransformDirty();
}

void SceneObject::SetPositionAndRotation(const Vec3& position, const Quat& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Vec3 SceneObject::TransformPoint(const Vec3& local) const {
  return Vec3(LocalToWorld() * Vec4(local, 1.0f));
}

Vec3 SceneObject::InverseTransformPoint(const Vec3& world) const {
  return Vec3(glm::inverse(LocalToWorld()) * Vec4(world, 1.0f));
}

// Undoes rotation only, so scale is ignored and length is kept.
Vec3 SceneObject::InverseTransformDirection(const Vec3& world) const {
  return glm::inverse(Rotation()) * world;
}

void SceneObject::Rotate(const Vec3& eulerDegrees, bool worldSpace) {
  // Delta on the left turns about the world axes, on the right about the object's own.
  const Quat delta = Math::FromEuler(eulerDegrees);
  if (worldSpace)
    SetRotation(delta * Rotation());
  else
    SetLocalRotation(localRotation_ * delta);
}

Component* SceneObject::AddComponent(const ComponentType& type) {
  if (!type.factory) return nullptr;
  return Attach(type.factory(), type);
}

Component* SceneObject::Attach(std::unique_ptr<Component> component, const ComponentType& type) {
  return engine_->Attach(*this, std::move(component), type);
}

}  // namespace sky
