#pragma once
// Runs routines (Routine.h) for the components that started them: resumes each whose wait is
// over in the step after the frame ticks, and ends (frees) those whose component is gone or
// that were stopped, never resuming them again.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"
#include "engine/tween/Routine.h"

namespace sky {

// Identifies a started routine; safe to keep after it has ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool IsRunning() const;
  void Stop();
  bool operator==(const RoutineHandle&) const = default;

 private:
  friend class RoutineSystem;
  RoutineHandle(std::uint32_t system, std::uint64_t id) : system_(system), id_(id) {}
  std::uint32_t system_ = 0;
  std::uint64_t id_ = 0;
};

class RoutineSystem : public FrameSystem {
 public:
  RoutineSystem();
  ~RoutineSystem() override;

  // Before the tweens of the same step.
  SystemOrder Priority() const override { return SystemOrder::Routines; }
  void OnAfterFrameTicks(float delta, float unscaledDelta) override;
  // Frees at once the routines of the object's components (already marked destroyed).
  void OnObjectDestroyed(SceneObject& object) override;

  // Runs the routine up to its first wait. An owner that is already destroyed gets nothing.
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(const RoutineHandle& handle);
  // Every routine of `owner`.
  void StopAll(const Component& owner);
  bool IsRunning(const RoutineHandle& handle) const;
  int Count() const;

  std::uint32_t Serial() const { return serial_; }

 private:
  struct Entry {
    std::uint64_t id;
    Ref<Component> owner;
    Routine::Handle handle;
    bool running = false;  // inside resume()
    bool stopped = false;
  };

  // Resumes; the frame is freed when it has finished or was stopped while it ran.
  void Resume(std::size_t index);
  bool Ready(const detail::RoutineWait& wait) const;
  Entry* FindEntry(std::uint64_t id);
  void Sweep();
  void FreeOrphans();

  std::uint32_t serial_;
  std::uint64_t nextId_ = 1;
  std::vector<Entry> entries_;
  int resuming_ = 0;
};

// Starts a routine on the current engine's RoutineSystem.
RoutineHandle StartRoutine(Component& owner, Routine routine);
void StopRoutines(const Component& owner);

}  // namespace sky
