#pragma once
// Timed input for reproducible runs (--input-script): one action per line, at a frame number or
// a game time. The file format is described in docs/input-script.md. A script is checked whole
// before anything runs: a malformed line, an unknown action or key, or a UI object the loaded
// scene does not have is an error naming the file and line. So is an action that the scene cannot
// take when it is due (its object missing, hidden or covered): the run stops there. A bound key
// whose control is not on screen when it goes down reaches the game alone, with a warning line.
// Numbers are decimal; text an error repeats is quoted (engine/core/Quoted.h).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Result.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Input.h"

namespace sky {
class Engine;
}  // namespace sky

namespace skyramp {

class ControlKeys;

struct ScriptScreen {
  int width = 0;
  int height = 0;
  float dpi = 0;
};

struct ScriptAction {
  enum class Kind {
    Press,
    Release,
    Hold,
    Click,  // a UI object, by name or path
    PointerDown,
    PointerMove,
    PointerUp,  // the primary pointer at canvas coordinates
    Axes,       // the joystick's axes, held until changed
    KeyTap,
    Quit,
    // From here on: what a window's devices give, as the input takes it (app/DeviceActions.h),
    // positions in screen pixels.
    KeyDown,
    KeyUp,
    MouseDown,
    MouseMove,
    MouseUp,
    TouchDown,
    TouchMove,
    TouchUp,
    PadDown,
    PadUp,
    PadAxis,
    PadConnect,
    PadDisconnect,
    FocusLost,
    FocusGained,
    Resize,
  };
  int line = 0;
  bool byFrame = true;
  std::uint64_t frame = 0;  // 1 = the first frame
  double time = 0;          // game seconds
  Kind kind = Kind::Quit;
  std::string target;
  sky::Vec2 position{0, 0};
  sky::Key key = sky::Key::Unknown;
  float seconds = 0;  // hold duration
  int finger = 0;
  sky::GamepadButton button = sky::GamepadButton::South;
  sky::GamepadAxis axis = sky::GamepadAxis::LeftX;
  float value = 0;  // pad axis
  ScriptScreen screen;
};

struct InputScript {
  std::string file;
  std::vector<ScriptAction> actions;
  // What a recording (--record) adds, so a replay runs as the recorded run did: the random
  // seed, the screen, and the delta time of each frame from the first on.
  std::optional<std::uint32_t> seed;
  std::optional<ScriptScreen> screen;
  std::vector<float> frameTimes;

  // Parses the text; an error reads "FILE:LINE: reason".
  static sky::Result<InputScript> Parse(const std::string& text, const std::string& file);
  static sky::Result<InputScript> Load(const std::string& path);
  // Every named UI object exists in the engine's scene (active or not); else the first missing
  // one as "FILE:LINE: reason".
  sky::Result<void> CheckTargets(const sky::Engine& engine) const;
};

// Plays a script into the input at each frame start (before the input takes its events, so an
// action lands in the frame it is timed for).
class InputScriptPlayer : public sky::FrameSystem {
 public:
  sky::SystemOrder Priority() const override { return sky::SystemOrder::AppInput; }
  void Start(InputScript script, ControlKeys* keys = nullptr);
  void OnFrameStart() override;
  bool Finished() const;
  // The first action the scene could not take when it was due, as "FILE:LINE: reason" (the run
  // is asked to quit then); empty while every action has been taken.
  const std::string& Failure() const { return failure_; }

 private:
  struct Pending {
    ScriptAction action;
    bool done = false;
  };
  struct HeldTouch {
    sky::Ref<sky::SceneObject> object;  // released by any name or path of the same object
    int finger;
    sky::Vec2 position;
  };
  void Run(sky::Engine& engine, const ScriptAction& action);
  void ReleaseTouch(sky::Engine& engine, const ScriptAction& action);
  void Fail(const ScriptAction& action, const std::string& why);
  // A bound key (or pad button) went down while its control was not on screen.
  void WarnNoControl(const ScriptAction& action) const;

  InputScript script_;
  std::vector<Pending> pending_;
  std::vector<HeldTouch> held_;
  std::string failure_;
  ControlKeys* keys_ = nullptr;
  int nextFinger_ = 2000;  // clear of real touches and of key presses
};

}  // namespace skyramp
