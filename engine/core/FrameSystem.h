#pragma once
// A host facility (tweens, physics, input, UI, rendering, audio) plugged into the frame loop.
// The engine calls these at fixed points of each frame, systems in ascending Priority()
// (the SystemOrder table).
#include "engine/core/SystemOrder.h"

namespace sky {

class Engine;

class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  // The engine this system was added to (set by Engine::AddSystem before any hook runs); a
  // system reaches its scene through it, never through Engine::Current().
  Engine& Owner() const { return *owner_; }
  virtual SystemOrder Priority() const { return SystemOrder::Default; }
  // Step 1: platform events, pointer and key state, UI pointer notifications.
  virtual void OnFrameStart() {}
  // Step 3, after the physics-tick moment of one fixed step.
  virtual void OnPhysicsStep(float fixedDelta) { (void)fixedDelta; }
  // Step 5: after every frame tick (routines, frame-clock tweens).
  virtual void OnAfterFrameTicks(float delta, float unscaledDelta) {
    (void)delta, (void)unscaledDelta;
  }
  // Step 6: after the after-tick moment.
  virtual void OnAfterAfterTicks(float delta, float unscaledDelta) {
    (void)delta, (void)unscaledDelta;
  }
  // Step 7: draw.
  virtual void OnRender() {}
  // Step 8, before deferred destroys.
  virtual void OnFrameEnd() {}
  // A scene object is about to be destroyed (its components already were).
  virtual void OnObjectDestroyed(class SceneObject&) {}

 private:
  friend class Engine;
  Engine* owner_ = nullptr;
};

}  // namespace sky
