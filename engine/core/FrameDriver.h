#pragma once
// Drives a window run's frames around one frame function. The desktop driver
// (FrameDriverLoop.cpp) loops on this thread and paces frames to the target rate; the web driver
// (FrameDriverBrowser.cpp) hands each frame to the browser's animation frames and returns at once,
// because a page must yield to the browser after every frame. The build picks one.
#include <functional>

namespace sky {

enum class FrameStart {
  Run,    // run the frame
  Pause,  // skip it: no time passes for the game (a minimised window, a hidden tab)
  Stop,   // the run is over
};

struct FrameCallbacks {
  // Before each frame: takes the platform's events and says whether the frame runs.
  std::function<FrameStart()> start;
  // One frame of `delta` seconds.
  std::function<void(float delta)> run;
  // Once, after the last frame.
  std::function<void()> finish;
  // Frames per second to pace to (0 or less: 60); the browser paces to the display instead.
  std::function<int()> targetRate;
};

// The first frame is a step of one period: there is no frame before it to pace. Returns after
// `finish` on the desktop; in a page it returns before the first frame, and the frames, then
// `finish`, run from the browser's loop (the caller's locals stay alive: the page keeps its stack).
void DriveFrames(FrameCallbacks callbacks);

}  // namespace sky
