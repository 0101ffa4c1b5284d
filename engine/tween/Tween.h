#pragma once
// A handle to one tween or delayed call. Cheap to copy and safe to keep after the tween has
// ended (or after its engine is gone): every operation then does nothing and the queries read
// as ended. The setters return the handle so that a tween can be set up in one expression.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/tween/Ease.h"

namespace sky {

class RefTarget;
class TweenSystem;

// Which step of the frame advances a tween: after the frame ticks, after the after-ticks, each
// physics step, or only when advanced by hand (TweenSystem::AdvanceManual).
enum class TweenClock : std::uint8_t { Frame, AfterTick, Physics, Manual };

// How a looping tween starts each new cycle: from its start again, back towards the start on
// every other cycle, or carrying on from where the last cycle ended.
enum class LoopKind : std::uint8_t { Restart, BackAndForth, Incremental };

// "Frame", "AfterTick", "Physics", "Manual" and "Restart", "BackAndForth", "Incremental", as
// designer fields store them.
const char* TweenClockName(TweenClock clock);
const char* LoopKindName(LoopKind kind);
bool ParseTweenClock(std::string_view name, TweenClock& out);
bool ParseLoopKind(std::string_view name, LoopKind& out);

class Tween {
 public:
  Tween() = default;

  // Waiting out its delay, running or paused.
  bool IsActive() const;
  bool IsPlaying() const;  // active and not paused

  Tween& SetEase(Ease ease);
  // Seconds before the first cycle starts; only before the tween has started.
  Tween& SetDelay(float seconds);
  // Cycles in all; -1 loops forever. 0 and 1 both mean a single cycle.
  Tween& SetLoops(int count, LoopKind kind = LoopKind::Restart);
  // The end value is an offset from the start value.
  Tween& SetRelative(bool relative = true);
  Tween& SetId(int id);
  Tween& SetId(const void* objectId);
  // The tween stops silently once this object or component is destroyed; kill-by-target finds
  // it through this.
  Tween& SetTarget(RefTarget& target);
  Tween& SetClock(TweenClock clock);
  // Counts real time, unaffected by the time scale (frame and after-tick clocks).
  Tween& SetRealTime(bool realTime = true);
  Tween& OnComplete(std::function<void()> callback);

  // Ends the tween; `complete` first puts the value at its end and runs the completion callback.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  // Jumps to `time` seconds after the start (the delay skipped), across cycles; then plays or
  // stays paused. A time past the end of a finite tween completes it.
  void Goto(float time, bool play = true);
  void Pause();
  void Play();

  // Seconds since the start, all cycles counted; 0 while delayed or ended.
  float Elapsed() const;
  float Duration() const;  // of one cycle
  int CompletedCycles() const;
  std::optional<int> Id() const;

  bool operator==(const Tween&) const = default;

 private:
  friend class TweenSystem;
  Tween(std::uint32_t system, std::uint32_t slot, std::uint32_t generation)
      : system_(system), slot_(slot), generation_(generation) {}
  TweenSystem* System() const;

  std::uint32_t system_ = 0;  // serial of the system that made it; 0 = none
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace sky
