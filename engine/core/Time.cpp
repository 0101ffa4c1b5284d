/*
 * Answers timing queries from the current engine's TimeState. With no current engine, getters read
 * a constant default state and setters do nothing. In a physics tick Delta, UnscaledDelta and Now
 * switch to the fixed clock, while UnscaledNow does not.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace sky::Time {
namespace {
const TimeState& State() {
  static const TimeState none;
  return Engine::HasCurrent() ? Engine::Current().Time() : none;
}
}  // namespace

float Delta() {
  const auto& t = State();
  return t.inPhysicsTick ? t.fixedDelta : t.delta;
}
float UnscaledDelta() {
  const auto& t = State();
  return t.inPhysicsTick ? t.fixedDelta : t.unscaledDelta;
}
float FixedDelta() {
  return State().fixedDelta;
}
float TimeScale() {
  return State().timeScale;
}
void SetTimeScale(float scale) {
  // Negative scales are stored as 0.
  if (Engine::HasCurrent()) Engine::Current().Time().timeScale = scale < 0 ? 0 : scale;
}
double Now() {
  const auto& t = State();
  return t.inPhysicsTick ? t.fixedTime : t.time;
}
double UnscaledNow() {
  return State().unscaledTime;
}
std::uint64_t FrameCount() {
  return State().frameCount;
}
int TargetFrameRate() {
  return State().targetFrameRate;
}
void SetTargetFrameRate(int fps) {
  if (Engine::HasCurrent()) Engine::Current().Time().targetFrameRate = fps;
}

}  // namespace sky::Time
