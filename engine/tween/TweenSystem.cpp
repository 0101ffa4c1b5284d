/*
 * Stores tweens as runners in one list per clock and advances each list in its own step. A handle
 * names a slot and generation, and the slot gives the runner's place, so runners can move while
 * handles stay valid. Steps, kills and jumps hold a Guard: meanwhile new runners wait in incoming_
 * and ended ones are only flagged, so references into the lists survive callbacks. The outermost
 * Guard then merges the new and removes the dead. A runner starts once its delay is over and
 * retires before its completion callback runs.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

namespace sky {
namespace {

// Steps of float time that add up to a cycle's length end it despite rounding.
constexpr float kTimeEpsilon = 1e-5f;
std::uint32_t g_nextTweensSerial = 1;

std::size_t Index(TweenClock clock) {
  return static_cast<std::size_t>(clock);
}

}  // namespace

// Held while user code may run: new tweens go to incoming_ and join their lists afterwards.
class TweenSystem::Guard {
 public:
  explicit Guard(TweenSystem& system) : system_(system) { ++system_.stepping_; }
  ~Guard() {
    // Guards nest, for example when a callback kills another tween during a step. Only the
    // outermost may touch the lists, as an outer Advance still walks them.
    if (--system_.stepping_ > 0) return;
    system_.MergeIncoming();
    for (std::size_t c = 0; c < kClocks; ++c)
      if (system_.dirty_[c]) system_.Compact(static_cast<TweenClock>(c));
  }

 private:
  TweenSystem& system_;
};

TweenSystem::TweenSystem() : serial_(g_nextTweensSerial++) {}
TweenSystem::~TweenSystem() = default;

void TweenSystem::OnPhysicsStep(float fixedDelta) {
  Advance(TweenClock::Physics, fixedDelta, fixedDelta);
}
void TweenSystem::OnAfterFrameTicks(float delta, float unscaledDelta) {
  Advance(TweenClock::Frame, delta, unscaledDelta);
}
void TweenSystem::OnAfterAfterTicks(float delta, float unscaledDelta) {
  Advance(TweenClock::AfterTick, delta, unscaledDelta);
}
void TweenSystem::AdvanceManual(float seconds) {
  Advance(TweenClock::Manual, seconds, seconds);
}

// Takes a free slot or appends one. A null body makes a delayed call, with nothing to apply and
// just the callback at the end. A negative, infinite or NaN duration becomes 0. The handle is
// built last, from the slot's current generation.
Tween TweenSystem::Add(std::unique_ptr<detail::TweenBody> body, float duration) {
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.used = true;
  slot.clock = TweenClock::Frame;
  ++live_;
  Runner runner;
  runner.body = std::move(body);
  runner.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
  runner.slot = index;
  Place(std::move(runner), slot);
  return HandleOf(index);
}

Tween TweenSystem::CreateDelayedCall(float seconds, std::function<void()> callback, bool realTime) {
  Tween tween = Add(nullptr, seconds);
  slots_[tween.slot_].onComplete = std::move(callback);
  if (realTime) RunnerOf(slots_[tween.slot_]).flags |= kRealTime;
  return tween;
}

// Puts the runner in incoming_ or its clock's list and records where in the slot, which RunnerOf
// relies on.
void TweenSystem::Place(Runner runner, Slot& slot) {
  if (stepping_ > 0) {
    slot.incoming = true;
    slot.index = static_cast<std::uint32_t>(incoming_.size());
    incoming_.push_back(std::move(runner));
  } else {
    auto& list = lists_[Index(slot.clock)];
    slot.incoming = false;
    slot.index = static_cast<std::uint32_t>(list.size());
    list.push_back(std::move(runner));
  }
}

void TweenSystem::Advance(TweenClock clock, float delta, float unscaledDelta) {
  const std::size_t c = Index(clock);
  // SetClock can leave dead runners behind without holding a Guard.
  if (dirty_[c] && stepping_ == 0) Compact(clock);
  Guard guard(*this);
  // Nothing joins the list while the guard is held, so its storage stays put.
  Runner* const runners = lists_[c].data();
  const std::size_t count = lists_[c].size();
  for (std::size_t i = 0; i < count; ++i) {
    Runner& r = runners[i];
    if (r.flags & (kPaused | kDead)) [[unlikely]]
      continue;
    // A destroyed target ends the tween here without a last value or callback.
    if (r.life && !r.life->alive) [[unlikely]] {
      Retire(r);
      continue;
    }
    r.time += (r.flags & kRealTime) ? unscaledDelta : delta;
    if (!(r.flags & kStarted)) [[unlikely]] {
      // Negative time is delay still to run. With a 0.5 delay and steps of 0.3, time goes -0.5,
      // -0.2, 0.1, and the tween starts 0.1 into its first cycle.
      if (r.time < 0) continue;
      Start(r);
      if (r.flags & (kDead | kPaused)) continue;
    }
    if (r.time >= r.duration - kTimeEpsilon) [[unlikely]] {
      EndCycle(r);
    } else if (r.body) {
      float p = r.time / r.duration;
      // Odd cycles run backwards: a quarter into cycle 1, p is 0.75.
      if (r.loopKind == LoopKind::BackAndForth && (r.cycle & 1)) p = 1 - p;
      r.body->Apply(r.ease, p);
    }
  }
}

void TweenSystem::Start(Runner& r) {
  r.flags |= kStarted;
  if (!r.body) return;
  r.body->Begin(r.flags & kRelative);
  if (r.cycle > 0 && r.loopKind == LoopKind::Incremental) r.body->SetCycle(r.cycle);
}

void TweenSystem::ApplyAt(Runner& r) {
  float p = r.time / r.duration;
  if (r.loopKind == LoopKind::BackAndForth && (r.cycle & 1)) p = 1 - p;
  r.body->Apply(r.ease, p);
}

void TweenSystem::ApplyEnd(Runner& r) {
  if (!r.body) return;
  const bool backwards = r.loopKind == LoopKind::BackAndForth && (r.cycle & 1);
  r.body->Apply(r.ease, backwards ? 0.0f : 1.0f);
}

// Carries time left over into later cycles. With duration 1, 3 loops and time at 2.5 in cycle 0,
// it passes to 1.5 in cycle 1, then to 0.5 in cycle 2, and applies that. Reaching the end of the
// last cycle finishes the tween instead; loops of -1 never get there.
void TweenSystem::EndCycle(Runner& r) {
  for (;;) {
    if (r.loops >= 0 && r.cycle + 1 >= r.loops) {
      Finish(r, true);
      return;
    }
    // Without this exit the loop would never get time below a zero duration.
    if (r.duration <= kTimeEpsilon) {
      // A zero-length cycle looping forever holds its end value.
      r.time = 0;
      ApplyEnd(r);
      return;
    }
    r.time -= r.duration;
    ++r.cycle;
    if (r.loopKind == LoopKind::Incremental && r.body) r.body->SetCycle(r.cycle);
    if (r.time < r.duration - kTimeEpsilon) {
      if (r.body) ApplyAt(r);
      return;
    }
  }
}

// Applies the end value, frees the slot, then calls back, in that order: the callback finds its
// own handle already ended and may create tweens, even in the same slot.
void TweenSystem::Finish(Runner& r, bool runCallback) {
  ApplyEnd(r);
  if (r.flags & kDead) return;  // the setter ended it
  std::function<void()> callback = Retire(r);
  if (runCallback && callback) callback();
}

// Flags the runner dead and frees its slot at once; the runner itself stays in place until Compact
// or MergeIncoming drops it. The callback is returned because resetting the slot would lose it.
std::function<void()> TweenSystem::Retire(Runner& r) {
  r.flags |= kDead;
  Slot& slot = slots_[r.slot];
  std::function<void()> callback = std::move(slot.onComplete);
  if (!slot.incoming) dirty_[Index(slot.clock)] = true;
  // The raised generation outlives the reset and makes old handles fail in Find when the slot is
  // reused.
  const std::uint32_t generation = slot.generation + 1;
  slot = Slot();
  slot.generation = generation;
  freeSlots_.push_back(r.slot);
  --live_;
  return callback;
}

void TweenSystem::Compact(TweenClock clock) {
  auto& list = lists_[Index(clock)];
  // Dead runners go first, since their slot may already belong to a newer tween whose index must
  // not be overwritten.
  std::erase_if(list, [](const Runner& r) { return (r.flags & kDead) != 0; });
  for (std::size_t j = 0; j < list.size(); ++j) slots_[list[j].slot].index = std::uint32_t(j);
  dirty_[Index(clock)] = false;
}

void TweenSystem::MergeIncoming() {
  for (Runner& r : incoming_) {
    // A tween ended or given another clock while waiting leaves a dead runner here.
    if (r.flags & kDead) continue;
    Slot& slot = slots_[r.slot];
    auto& list = lists_[Index(slot.clock)];
    slot.incoming = false;
    slot.index = static_cast<std::uint32_t>(list.size());
    list.push_back(std::move(r));
  }
  incoming_.clear();
}

TweenSystem::Slot* TweenSystem::Find(const Tween& t) {
  if (t.system_ != serial_ || t.slot_ >= slots_.size()) return nullptr;
  Slot& slot = slots_[t.slot_];
  return slot.used && slot.generation == t.generation_ ? &slot : nullptr;
}

const TweenSystem::Slot* TweenSystem::Find(const Tween& t) const {
  return const_cast<TweenSystem*>(this)->Find(t);
}

TweenSystem::Runner& TweenSystem::RunnerOf(const Slot& slot) {
  return slot.incoming ? incoming_[slot.index] : lists_[Index(slot.clock)][slot.index];
}

Tween TweenSystem::HandleOf(std::uint32_t slot) const {
  return Tween(serial_, slot, slots_[slot].generation);
}

// Collects handles, not slots, because callbacks run while killing can free, reuse or add slots.
template <class Match>
std::vector<Tween> TweenSystem::Matching(Match match) const {
  std::vector<Tween> out;
  for (std::uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].used && match(slots_[i])) out.push_back(HandleOf(i));
  return out;
}

int TweenSystem::KillEach(const std::vector<Tween>& tweens, bool complete) {
  Guard guard(*this);
  int killed = 0;
  for (const Tween& t : tweens) {
    if (!Find(t)) continue;  // a completion callback may have ended it already
    Kill(t, complete);
    ++killed;
  }
  return killed;
}

void TweenSystem::KillAll(bool complete) {
  KillEach(Matching([](const Slot&) { return true; }), complete);
}

int TweenSystem::KillAllExcept(std::span<const int> ids) {
  return KillEach(Matching([&](const Slot& s) {
                    // A tween without an int id is killed too.
                    return !s.id || std::find(ids.begin(), ids.end(), *s.id) == ids.end();
                  }),
                  false);
}

int TweenSystem::KillById(int id, bool complete) {
  return KillEach(Matching([&](const Slot& s) { return s.id == id; }), complete);
}

int TweenSystem::KillById(const void* objectId, bool complete) {
  // Without this, null would match tweens whose objectId is null.
  if (!objectId) return 0;
  return KillEach(Matching([&](const Slot& s) { return s.objectId == objectId; }), complete);
}

int TweenSystem::KillByTarget(const RefTarget& target, bool complete) {
  return KillEach(Matching([&](const Slot& s) { return s.hasTarget && s.target.Get() == &target; }),
                  complete);
}

int TweenSystem::Count() const {
  return live_;
}

int TweenSystem::CountById(int id) const {
  return int(Matching([&](const Slot& s) { return s.id == id; }).size());
}

int TweenSystem::CountById(const void* objectId) const {
  if (!objectId) return 0;
  return int(Matching([&](const Slot& s) { return s.objectId == objectId; }).size());
}

int TweenSystem::CountByTarget(const RefTarget& target) const {
  return int(
      Matching([&](const Slot& s) { return s.hasTarget && s.target.Get() == &target; }).size());
}

void TweenSystem::SetEase(const Tween& t, Ease ease) {
  if (Slot* s = Find(t)) RunnerOf(*s).ease = ease;
}

void TweenSystem::SetDelay(const Tween& t, float seconds) {
  Slot* s = Find(t);
  if (!s) return;
  Runner& r = RunnerOf(*s);
  // Delay is stored as negative time, so a delay of 2 sets time to -2.
  if (!(r.flags & kStarted) && std::isfinite(seconds)) r.time = -std::max(0.0f, seconds);
}

void TweenSystem::SetLoops(const Tween& t, int count, LoopKind kind) {
  Slot* s = Find(t);
  if (!s) return;
  Runner& r = RunnerOf(*s);
  // -5 becomes -1, 0 becomes 1 and 3 stays 3.
  r.loops = count < 0 ? -1 : std::max(1, count);
  r.loopKind = kind;
}

void TweenSystem::SetRelative(const Tween& t, bool relative) {
  Slot* s = Find(t);
  if (!s) return;
  Runner& r = RunnerOf(*s);
  if (relative)
    r.flags |= kRelative;
  else
    r.flags &= ~kRelative;
}

void TweenSystem::SetId(const Tween& t, std::optional<int> id, const void* objectId) {
  Slot* s = Find(t);
  if (!s) return;
  if (id) s->id = id;
  if (objectId) s->objectId = objectId;
}

void TweenSystem::SetTarget(const Tween& t, RefTarget& target) {
  Slot* s = Find(t);
  if (!s) return;
  s->target = Ref<RefTarget>(&target);
  s->hasTarget = true;
  RunnerOf(*s).life = target.Token().get();
}

void TweenSystem::SetClock(const Tween& t, TweenClock clock) {
  Slot* s = Find(t);
  if (!s || s->clock == clock) return;
  Runner& old = RunnerOf(*s);
  Runner moved = std::move(old);
  // The old runner is only flagged, not retired: the slot and generation stay, so handles keep
  // working. This must come before Place, whose push_back may move the storage old refers to.
  old.flags = kDead;
  if (!s->incoming) dirty_[Index(s->clock)] = true;
  s->clock = clock;
  Place(std::move(moved), *s);
}

void TweenSystem::SetRealTime(const Tween& t, bool realTime) {
  Slot* s = Find(t);
  if (!s) return;
  Runner& r = RunnerOf(*s);
  if (realTime)
    r.flags |= kRealTime;
  else
    r.flags &= ~kRealTime;
}

void TweenSystem::SetOnComplete(const Tween& t, std::function<void()> callback) {
  if (Slot* s = Find(t)) s->onComplete = std::move(callback);
}

void TweenSystem::Kill(const Tween& t, bool complete) {
  Slot* s = Find(t);
  if (!s) return;
  Guard guard(*this);
  Runner& r = RunnerOf(*s);
  if (!complete || (r.life && !r.life->alive)) {
    Retire(r);
    return;
  }
  // An unstarted tween goes through Start first, so the body's Begin precedes its end value.
  if (!(r.flags & kStarted)) {
    Start(r);
    if (r.flags & kDead) return;
  }
  Finish(r, true);
}

void TweenSystem::Goto(const Tween& t, float time, bool play) {
  Slot* s = Find(t);
  if (!s) return;
  Guard guard(*this);
  Runner& r = RunnerOf(*s);
  if (r.life && !r.life->alive) {
    Retire(r);
    return;
  }
  if (!(r.flags & kStarted)) {
    r.time = 0;
    Start(r);
    if (r.flags & kDead) return;
  }
  time = std::isfinite(time) ? std::max(0.0f, time) : 0.0f;
  // With duration 2 and 3 loops, any time from 6 on finishes. The cycle is set to the last, 2, so
  // that ApplyEnd picks the right end for BackAndForth.
  if (r.loops >= 0 && time >= r.duration * static_cast<float>(r.loops) - kTimeEpsilon) {
    r.cycle = r.loops - 1;
    Finish(r, true);
    return;
  }
  if (r.duration <= kTimeEpsilon) {
    ApplyEnd(r);
  } else {
    // With duration 2, time 5 gives cycle 2 and 1 second into it.
    const int cycle = static_cast<int>(std::floor(time / r.duration));
    r.time = time - static_cast<float>(cycle) * r.duration;
    r.cycle = cycle;
    if (r.loopKind == LoopKind::Incremental && r.body) r.body->SetCycle(cycle);
    if (r.body) ApplyAt(r);
  }
  // Applying the value may have ended the tween.
  if (r.flags & kDead) return;
  if (play)
    r.flags &= ~kPaused;
  else
    r.flags |= kPaused;
}

void TweenSystem::SetPaused(const Tween& t, bool paused) {
  Slot* s = Find(t);
  if (!s) return;
  Runner& r = RunnerOf(*s);
  if (paused)
    r.flags |= kPaused;
  else
    r.flags &= ~kPaused;
}

bool TweenSystem::IsPlaying(const Tween& t) const {
  const Slot* s = Find(t);
  // A tween waiting out its delay counts as playing.
  return s && !(const_cast<TweenSystem*>(this)->RunnerOf(*s).flags & kPaused);
}

float TweenSystem::Elapsed(const Tween& t) const {
  const Slot* s = Find(t);
  if (!s) return 0;
  const Runner& r = const_cast<TweenSystem*>(this)->RunnerOf(*s);
  if (!(r.flags & kStarted)) return 0;
  // In cycle 2 of duration 1.5 with time at 0.5, this gives 3.5.
  return static_cast<float>(r.cycle) * r.duration + std::max(0.0f, r.time);
}

float TweenSystem::Duration(const Tween& t) const {
  const Slot* s = Find(t);
  return s ? const_cast<TweenSystem*>(this)->RunnerOf(*s).duration : 0.0f;
}

int TweenSystem::CompletedCycles(const Tween& t) const {
  const Slot* s = Find(t);
  return s ? const_cast<TweenSystem*>(this)->RunnerOf(*s).cycle : 0;
}

std::optional<int> TweenSystem::Id(const Tween& t) const {
  const Slot* s = Find(t);
  return s ? s->id : std::nullopt;
}

}  // namespace sky
