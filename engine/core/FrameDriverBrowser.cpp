#include <emscripten.h>
#include <emscripten/html5.h>

#include <optional>

#include "engine/core/FrameDriver.h"

namespace sky {
namespace {

struct Driver {
  FrameCallbacks frame;
  std::optional<double> lastMs;  // of the previous frame run
};

Driver& Current() {
  static Driver driver;
  return driver;
}

// A hidden tab gets no animation frames; once it shows again, the next frame is a step of one
// period, so the time it was hidden does not pass for the game.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  if (!event->hidden) Current().lastMs.reset();
  return EM_FALSE;
}

void AnimationFrame() {
  Driver& driver = Current();
  const FrameStart start = driver.frame.start();
  const double now = emscripten_get_now();
  if (start == FrameStart::Stop) {
    emscripten_cancel_main_loop();
    driver.frame.finish();
    return;
  }
  if (start == FrameStart::Pause) {
    driver.lastMs = now;
    return;
  }
  const int fps = driver.frame.targetRate() > 0 ? driver.frame.targetRate() : 60;
  const float delta = driver.lastMs ? float((now - *driver.lastMs) / 1000.0) : 1.0f / float(fps);
  driver.lastMs = now;
  driver.frame.run(delta);
}

}  // namespace

void DriveFrames(FrameCallbacks callbacks) {
  Current().frame = std::move(callbacks);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  // 0 frames per second: the browser's animation frames. The last argument leaves this call
  // without returning to the caller, so the caller's stack stays as it is for the frames.
  emscripten_set_main_loop(AnimationFrame, 0, 1);
}

}  // namespace sky
