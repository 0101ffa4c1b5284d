#pragma once
// Base of every behaviour attached to a scene object. The frame loop alone calls the hooks,
// in execution order within each moment; a component never calls another one's hook.
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"

namespace sky {

class SceneObject;
class Collider;
struct ComponentType;

// The moments that are dispatched from sorted lists every frame.
enum class Moment : std::uint8_t { Tick, PhysicsTick, AfterTick, Overlay, TriggerEvents, Count };

class Component : public RefTarget {
 public:
  Component() = default;
  ~Component() override = default;

  SceneObject& Object() const { return *object_; }
  const ComponentType& Type() const { return *type_; }
  const std::string& TypeName() const;
  int ExecutionOrder() const;
  std::uint64_t CreationIndex() const { return creationIndex_; }

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its scene object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Hooks. Public so that a class can override them anywhere; only the host calls them.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnFirstTick() {}
  virtual void OnTick() {}
  virtual void OnPhysicsTick() {}
  virtual void OnAfterTick() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnQuit() {}
  virtual void OnOverlay() {}

 private:
  friend class Engine;
  friend class SceneObject;

  SceneObject* object_ = nullptr;
  const ComponentType* type_ = nullptr;
  std::uint64_t creationIndex_ = 0;
  std::uint32_t hookMask_ = ~0u;  // moments this class overrides (bit per Moment)
  std::uint32_t listed_ = 0;      // moments whose list holds this component
  std::uint32_t live_ = 0;        // moments whose dispatch should call it now
  bool enabled_ = true;
  bool created_ = false;  // on-creation moment has run
  bool running_ = false;  // when-enabled ran, when-disabled not yet
  bool hadFirstTick_ = false;
  bool destroyed_ = false;  // when-destroyed ran
  bool pendingDestroy_ = false;
};

}  // namespace sky
