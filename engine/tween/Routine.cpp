/*
 * Builds the records that routines wait on and manages who owns a coroutine frame. Each wait
 * function stamps the current frame and a deadline into an awaiter, and co_await moves that record
 * into the promise for RoutineSystem to check. A Routine destroys the frame it holds unless
 * Release has handed it over.
 */
#include "engine/tween/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace sky {

void Routine::promise_type::unhandled_exception() {
  // Never across the frame loop: the routine ends with an error line.
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("Routine stopped by an exception.");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    // Overwriting the handle without this would leak the frame held so far.
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

Routine::Handle Routine::Release() {
  Handle handle = handle_;
  handle_ = nullptr;
  return handle;
}

namespace {
detail::WaitAwaiter TimeWait(detail::RoutineWait::Kind kind, float seconds) {
  detail::RoutineWait wait;
  wait.kind = kind;
  // With no current engine, until and afterFrame stay 0.
  if (Engine::HasCurrent()) {
    const TimeState& t = Engine::Current().Time();
    // NextFrame and Until take the real clock too, but Ready doesn't read their deadline. At game
    // time 12, Wait(1.5) stores 13.5.
    const double now = kind == detail::RoutineWait::Kind::GameTime ? t.time : t.unscaledTime;
    wait.until = now + static_cast<double>(seconds);
    wait.afterFrame = t.frameCount;
  }
  return {std::move(wait)};
}
}  // namespace

detail::WaitAwaiter Wait(float seconds) {
  return TimeWait(detail::RoutineWait::Kind::GameTime, seconds);
}

detail::WaitAwaiter WaitReal(float seconds) {
  return TimeWait(detail::RoutineWait::Kind::RealTime, seconds);
}

detail::WaitAwaiter NextFrame() {
  return TimeWait(detail::RoutineWait::Kind::NextFrame, 0);
}

detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  detail::WaitAwaiter awaiter = TimeWait(detail::RoutineWait::Kind::Until, 0);
  awaiter.wait.condition = std::move(condition);
  return awaiter;
}

}  // namespace sky
