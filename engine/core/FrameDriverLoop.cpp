/*
 * Runs frames in a blocking loop on the calling thread: each pass takes events, sleeps out the
 * rest of the period, then runs a step of the measured length.
 */
#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/FrameDriver.h"

namespace sky {

void DriveFrames(FrameCallbacks frame) {
  using Clock = std::chrono::steady_clock;
  std::optional<Clock::time_point> last;
  for (;;) {
    const FrameStart start = frame.start();
    if (start == FrameStart::Stop) break;
    if (start == FrameStart::Pause) {
      // Moving the mark forward keeps paused time out of the next delta.
      last = Clock::now();
      continue;
    }
    const int fps = frame.targetRate() > 0 ? frame.targetRate() : 60;
    const auto period = std::chrono::duration<double>(1.0 / fps);
    auto now = Clock::now();
    if (last && now - *last < period) {
      std::this_thread::sleep_for(period - (now - *last));
      // The sleep can overrun, so the clock is read again.
      now = Clock::now();
    }
    const float delta =
        last ? std::chrono::duration<float>(now - *last).count() : float(period.count());
    last = now;
    frame.run(delta);
  }
  frame.finish();
}

}  // namespace sky
