#pragma once
// Runs the engine's tweens and delayed calls: keeps them in one dense list per clock, advances
// each list at its step of the frame and ends those whose target has been destroyed. Game code
// reaches it through the Tweens facade.
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace sky {

class TweenSystem : public FrameSystem {
 public:
  TweenSystem();
  ~TweenSystem() override;

  // After the routines, which also resume in the step after the frame ticks.
  SystemOrder Priority() const override { return SystemOrder::Tweens; }
  void OnPhysicsStep(float fixedDelta) override;
  void OnAfterFrameTicks(float delta, float unscaledDelta) override;
  void OnAfterAfterTicks(float delta, float unscaledDelta) override;
  void AdvanceManual(float seconds);

  // A tween of a value: from `start` (or the getter's value when the tween starts) to `end`.
  template <class T, class Get, class Set>
  Tween Create(Get get, Set set, const T& end, float duration, std::optional<T> start = {}) {
    static_assert(TweenValueType<T>, "tweens animate float, double, Vec2/3/4, Quat or Color");
    using Body = detail::ValueBody<T, Get, Set>;
    return Add(std::make_unique<Body>(std::move(get), std::move(set), end, start), duration);
  }
  // A callback after `seconds`.
  Tween CreateDelayedCall(float seconds, std::function<void()> callback, bool realTime);

  void KillAll(bool complete = false);
  // Kills every tween whose integer id is not in `ids` (tweens without one included).
  int KillAllExcept(std::span<const int> ids);
  int KillById(int id, bool complete = false);
  int KillById(const void* objectId, bool complete = false);
  int KillByTarget(const RefTarget& target, bool complete = false);

  int Count() const;
  int CountById(int id) const;
  int CountById(const void* objectId) const;
  int CountByTarget(const RefTarget& target) const;

  std::uint32_t Serial() const { return serial_; }

 private:
  friend class Tween;

  enum Flag : std::uint8_t {
    kPaused = 1,
    kDead = 2,
    kRealTime = 4,
    kStarted = 8,
    kRelative = 16,
  };

  // What the step loop reads, kept small and dense.
  struct Runner {
    std::unique_ptr<detail::TweenBody> body;  // none for a delayed call
    const LifeToken* life = nullptr;          // the target's; none without a target
    float time = 0;                           // into the current cycle; negative while delayed
    float duration = 0;
    int loops = 1;  // cycles in all, -1 forever
    int cycle = 0;
    std::uint32_t slot = 0;
    Ease ease = Ease::OutQuad;
    LoopKind loopKind = LoopKind::Restart;
    std::uint8_t flags = 0;
  };

  // What handles and kill queries read.
  struct Slot {
    std::uint32_t generation = 1;
    bool used = false;
    bool incoming = false;  // in incoming_ rather than its clock's list
    TweenClock clock = TweenClock::Frame;
    std::uint32_t index = 0;
    std::optional<int> id;
    const void* objectId = nullptr;
    Ref<RefTarget> target;
    bool hasTarget = false;
    std::function<void()> onComplete;
  };

  static constexpr std::size_t kClocks = 4;

  class Guard;

  Tween Add(std::unique_ptr<detail::TweenBody> body, float duration);
  void Place(Runner runner, Slot& slot);
  void Advance(TweenClock clock, float delta, float unscaledDelta);
  void EndCycle(Runner& runner);
  void Start(Runner& runner);
  void ApplyAt(Runner& runner);
  void ApplyEnd(Runner& runner);
  // Marks the runner dead and frees its slot; returns the completion callback.
  std::function<void()> Retire(Runner& runner);
  void Finish(Runner& runner, bool runCallback);
  void Compact(TweenClock clock);
  void MergeIncoming();

  Slot* Find(const Tween& handle);
  const Slot* Find(const Tween& handle) const;
  Runner& RunnerOf(const Slot& slot);
  Tween HandleOf(std::uint32_t slot) const;
  template <class Match>
  std::vector<Tween> Matching(Match match) const;
  int KillEach(const std::vector<Tween>& tweens, bool complete);

  // Handle operations.
  void SetEase(const Tween& t, Ease ease);
  void SetDelay(const Tween& t, float seconds);
  void SetLoops(const Tween& t, int count, LoopKind kind);
  void SetRelative(const Tween& t, bool relative);
  void SetId(const Tween& t, std::optional<int> id, const void* objectId);
  void SetTarget(const Tween& t, RefTarget& target);
  void SetClock(const Tween& t, TweenClock clock);
  void SetRealTime(const Tween& t, bool realTime);
  void SetOnComplete(const Tween& t, std::function<void()> callback);
  void Kill(const Tween& t, bool complete);
  void Goto(const Tween& t, float time, bool play);
  void SetPaused(const Tween& t, bool paused);
  bool IsPlaying(const Tween& t) const;
  float Elapsed(const Tween& t) const;
  float Duration(const Tween& t) const;
  int CompletedCycles(const Tween& t) const;
  std::optional<int> Id(const Tween& t) const;

  std::uint32_t serial_;
  std::array<std::vector<Runner>, kClocks> lists_;
  std::array<bool, kClocks> dirty_{};
  // Tweens made while user code runs (setters, getters, callbacks) wait here, so that no list
  // moves under a loop; a deque keeps references to its elements on growth.
  std::deque<Runner> incoming_;
  int stepping_ = 0;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  int live_ = 0;
};

}  // namespace sky
