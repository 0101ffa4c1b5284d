#pragma once
// Frame timing of the running engine. Values are those of the current frame; during a physics
// tick Delta() is the fixed step.
#include <cstdint>

namespace sky {

struct TimeState {
  float delta = 0;
  float unscaledDelta = 0;
  float fixedDelta = 0.02f;
  float timeScale = 1;
  double time = 0;
  double unscaledTime = 0;
  double fixedTime = 0;
  std::uint64_t frameCount = 0;
  int targetFrameRate = -1;  // -1: the platform's default
  bool inPhysicsTick = false;
};

namespace Time {
float Delta();
float UnscaledDelta();
float FixedDelta();
float TimeScale();
void SetTimeScale(float scale);
double Now();          // game time since start
double UnscaledNow();  // real time since start
std::uint64_t FrameCount();
int TargetFrameRate();
void SetTargetFrameRate(int fps);
inline constexpr float kMaxDelta = 1.0f / 3.0f;
}  // namespace Time

}  // namespace sky
