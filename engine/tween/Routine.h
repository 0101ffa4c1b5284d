#pragma once
// Timed sequences as C++20 coroutines. A function returning Routine may co_await the waits
// below; a component starts it and the RoutineSystem resumes it in the step after the frame
// ticks once its wait is over:
//
//   sky::Routine Freeze() {
//     co_await sky::Wait(1.0f);
//     ...
//   }
//   sky::StartRoutine(*this, Freeze());
//
// A wait always lasts into a later frame than the one it starts in.
#include <coroutine>
#include <cstdint>
#include <functional>

namespace sky {

namespace detail {
struct RoutineWait {
  enum class Kind { None, GameTime, RealTime, NextFrame, Until } kind = Kind::None;
  double until = 0;                 // game or real time at which the wait is over
  std::uint64_t afterFrame = 0;     // the frame the wait started in
  std::function<bool()> condition;  // Until
};
}  // namespace detail

class Routine {
 public:
  struct promise_type {
    detail::RoutineWait wait;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine over (to the RoutineSystem); the Routine is empty afterwards.
  Handle Release();

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

namespace detail {
// Suspends with a wait recorded in the routine's promise.
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) { handle.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// `seconds` of game time (scaled by the time scale).
detail::WaitAwaiter Wait(float seconds);
// `seconds` of real time.
detail::WaitAwaiter WaitReal(float seconds);
// The next frame's step.
detail::WaitAwaiter NextFrame();
// The first later step at which `condition` holds; checked once per frame.
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);

}  // namespace sky
