/*
 * Drives coroutines that belong to components. Start takes over the frame and runs it to its first
 * wait; after that the per-frame step resumes entries whose wait has ended. An entry that
 * finishes, is stopped or loses its owner is marked stopped and its frame destroyed, but it stays
 * in entries_ until Sweep. That keeps indices valid while a routine starts, stops or destroys
 * things from inside its own resume.
 */
#include "engine/tween/RoutineSystem.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace sky {
namespace {

std::uint32_t g_nextRoutinesSerial = 1;
// Float frame deltas that add up to a wait's length end it despite rounding.
constexpr double kWaitEpsilon = 1e-5;

}  // namespace

RoutineSystem::RoutineSystem() : serial_(g_nextRoutinesSerial++) {}

RoutineSystem::~RoutineSystem() {
  for (Entry& e : entries_)
    if (e.handle) e.handle.destroy();
}

RoutineHandle RoutineSystem::Start(Component& owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  if (!owner.IsAlive()) {
    handle.destroy();
    return {};
  }
  // Ids aren't reused, so a handle to an ended routine can't match a later one.
  const std::uint64_t id = nextId_++;
  entries_.push_back({id, Ref<Component>(&owner), handle});
  Resume(entries_.size() - 1);
  return RoutineHandle(serial_, id);
}

void RoutineSystem::Resume(std::size_t index) {
  // Entries are only removed by Sweep outside resumes, so the index stays valid while the
  // routine runs even if it starts others.
  Routine::Handle handle = entries_[index].handle;
  entries_[index].running = true;
  // Clearing the old wait also destroys its condition and what that captured.
  handle.promise().wait = {};
  ++resuming_;
  handle.resume();
  --resuming_;
  // Looked up again because a routine started meanwhile may have made entries_ grow and move.
  Entry& e = entries_[index];
  e.running = false;
  if (handle.done() || e.stopped || !e.owner) {
    e.stopped = true;
    // The handle is cleared before destroy, as destructors of the routine's locals may call back
    // into this system.
    e.handle = nullptr;
    handle.destroy();
  }
}

bool RoutineSystem::Ready(const detail::RoutineWait& wait) const {
  const TimeState& t = Owner().Time();
  if (t.frameCount <= wait.afterFrame) return false;
  using Kind = detail::RoutineWait::Kind;
  switch (wait.kind) {
    case Kind::GameTime:
      // With until at 2.0, a time of 1.999995 already counts as over.
      return t.time >= wait.until - kWaitEpsilon;
    case Kind::RealTime:
      return t.unscaledTime >= wait.until - kWaitEpsilon;
    case Kind::Until:
      return !wait.condition || wait.condition();
    case Kind::NextFrame:
    case Kind::None:
      return true;
  }
  return true;
}

void RoutineSystem::OnAfterFrameTicks(float, float) {
  // Routines started during this step have already run up to their first wait.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    if (e.stopped) continue;
    if (!e.owner) {
      e.stopped = true;
      std::exchange(e.handle, nullptr).destroy();
      continue;
    }
    if (Ready(e.handle.promise().wait)) Resume(i);
  }
  Sweep();
}

void RoutineSystem::OnObjectDestroyed(SceneObject&) {
  FreeOrphans();
}

void RoutineSystem::FreeOrphans() {
  // A routine that destroyed its own owner is freed once it suspends (Resume).
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.stopped || e.running || e.owner) continue;
    e.stopped = true;
    std::exchange(e.handle, nullptr).destroy();
  }
}

void RoutineSystem::Sweep() {
  // A step run from inside a routine must not erase, since that would shift the entry whose index
  // Resume still holds.
  if (resuming_ > 0) return;
  std::erase_if(entries_, [](const Entry& e) { return e.stopped; });
}

RoutineSystem::Entry* RoutineSystem::FindEntry(std::uint64_t id) {
  auto it =
      std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
  // A stopped entry awaiting Sweep reads as ended.
  return it == entries_.end() || it->stopped ? nullptr : &*it;
}

void RoutineSystem::Stop(const RoutineHandle& handle) {
  // Ids start at 1 in each system, so only the serial tells two systems' handles apart.
  if (handle.system_ != serial_) return;
  Entry* e = FindEntry(handle.id_);
  if (!e) return;
  e->stopped = true;
  // A routine that stops itself is freed once it has suspended.
  if (!e->running) std::exchange(e->handle, nullptr).destroy();
}

void RoutineSystem::StopAll(const Component& owner) {
  // Stop marks entries without erasing them, so the loop skips none.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].stopped || entries_[i].owner.Get() != &owner) continue;
    Stop(RoutineHandle(serial_, entries_[i].id));
  }
}

bool RoutineSystem::IsRunning(const RoutineHandle& handle) const {
  if (handle.system_ != serial_) return false;
  return const_cast<RoutineSystem*>(this)->FindEntry(handle.id_) != nullptr;
}

int RoutineSystem::Count() const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

namespace {
// Finds the live system a handle came from. Serial 0 is a default handle, and a different serial
// means the handle belongs to another system, so both give null.
RoutineSystem* SystemOf(std::uint32_t serial) {
  if (serial == 0 || !Engine::HasCurrent()) return nullptr;
  RoutineSystem* system = Engine::Current().FindSystem<RoutineSystem>();
  return system && system->Serial() == serial ? system : nullptr;
}
}  // namespace

bool RoutineHandle::IsRunning() const {
  RoutineSystem* system = SystemOf(system_);
  return system && system->IsRunning(*this);
}

void RoutineHandle::Stop() {
  if (RoutineSystem* system = SystemOf(system_)) system->Stop(*this);
}

RoutineHandle StartRoutine(Component& owner, Routine routine) {
  return owner.Object().Owner().System<RoutineSystem>().Start(owner, std::move(routine));
}

void StopRoutines(const Component& owner) {
  if (RoutineSystem* system = owner.Object().Owner().FindSystem<RoutineSystem>())
    system->StopAll(owner);
}

}  // namespace sky
