#pragma once
// Writes a run's input as an input script (--record): the seed, the screen, every frame's delta
// time and each action at the frame it entered the engine, from the devices (keys, mouse,
// touches, gamepad, focus, window size) and from a played script alike. Played back headless
// (--input-script), the recording runs the same frames with the same input. The lines are described
// in docs/input-script.md.
#include <cstdint>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Result.h"

namespace skyramp {

class InputRecorder : public sky::FrameSystem {
 public:
  void Begin(std::uint32_t seed, ScriptScreen screen);
  // The delta time of the frame about to run; the run loop calls this before each frame.
  void Frame(float delta);
  // An action entering the engine in the frame about to run.
  void Action(const ScriptAction& action);
  std::string Text() const;
  sky::Result<void> Write(const std::string& path) const;

 private:
  std::uint32_t seed_ = 0;
  ScriptScreen screen_;
  std::vector<float> frameTimes_;
  std::vector<std::string> actions_;
};

}  // namespace skyramp
