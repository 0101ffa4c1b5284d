/*
 * Collects a run's input in memory and turns it into the text of an input script. Begin stores the
 * seed and the screen and empties both lists, so it has to come before the first Frame or Action
 * of a run. After that each frame time is kept as a number, while an action becomes a finished
 * line at once. Text joins the header, the frame times and the action lines without changing any
 * state, and Write saves that same text to a path.
 */
#include "app/InputRecorder.h"

#include "engine/core/Engine.h"
#include "engine/core/FloatText.h"
#include "engine/core/WholeFile.h"

namespace skyramp {
namespace {

using Kind = ScriptAction::Kind;

// The shortest text that reads back as the same float.
std::string Number(float value) {
  return sky::ShortestText(value);
}

// Quotes inside the target are not escaped: the parser's TakeTarget strips just the outer pair, so
// a name with a quote in it still comes back whole.
std::string Quoted(const std::string& target) {
  return "\"" + target + "\"";
}

std::string Point(sky::Vec2 p) {
  return Number(p.x) + " " + Number(p.y);
}

std::string ScreenText(const ScriptScreen& s) {
  return std::to_string(s.width) + " " + std::to_string(s.height) + " " + Number(s.dpi);
}

std::string ActionText(const ScriptAction& a) {
  // The words and their order have to match what the verb parsers in InputScript.cpp accept; a
  // word changed on this side alone makes recordings fail to parse.
  switch (a.kind) {
    case Kind::Press:
      return "press " + Quoted(a.target);
    case Kind::Release:
      return "release " + Quoted(a.target);
    case Kind::Hold:
      return "hold " + Number(a.seconds) + " " + Quoted(a.target);
    case Kind::Click:
      return "click " + Quoted(a.target);
    case Kind::PointerDown:
      return "pointer down " + Point(a.position);
    case Kind::PointerMove:
      return "pointer move " + Point(a.position);
    case Kind::PointerUp:
      return "pointer up " + Point(a.position);
    case Kind::Axes:
      return "axes " + Point(a.position);
    case Kind::KeyDown:
      return "key down " + std::string(sky::KeyName(a.key));
    case Kind::KeyUp:
      return "key up " + std::string(sky::KeyName(a.key));
    case Kind::KeyTap:
      return "key tap " + std::string(sky::KeyName(a.key));
    case Kind::MouseDown:
      return "mouse down " + Point(a.position);
    case Kind::MouseMove:
      return "mouse move " + Point(a.position);
    case Kind::MouseUp:
      return "mouse up " + Point(a.position);
    case Kind::TouchDown:
      return "touch down " + std::to_string(a.finger) + " " + Point(a.position);
    case Kind::TouchMove:
      return "touch move " + std::to_string(a.finger) + " " + Point(a.position);
    case Kind::TouchUp:
      return "touch up " + std::to_string(a.finger) + " " + Point(a.position);
    case Kind::PadDown:
      return "pad down " + std::string(sky::GamepadButtonName(a.button));
    case Kind::PadUp:
      return "pad up " + std::string(sky::GamepadButtonName(a.button));
    case Kind::PadAxis:
      return "pad axis " + std::string(sky::GamepadAxisName(a.axis)) + " " + Number(a.value);
    case Kind::PadConnect:
      return "pad connect";
    case Kind::PadDisconnect:
      return "pad disconnect";
    case Kind::FocusLost:
      return "focus lost";
    case Kind::FocusGained:
      return "focus gained";
    case Kind::Resize:
      return "resize " + ScreenText(a.screen);
    case Kind::Quit:
      return "quit";
  }
  // Reached just for a value outside the enumerators, since every listed kind returns above.
  return "quit";
}

}  // namespace

void InputRecorder::Begin(std::uint32_t seed, ScriptScreen screen) {
  seed_ = seed;
  screen_ = screen;
  frameTimes_.clear();
  actions_.clear();
}

void InputRecorder::Frame(float delta) {
  frameTimes_.push_back(delta);
}

void InputRecorder::Action(const ScriptAction& action) {
  // Counts as InputScriptPlayer does: with a frameCount of 0 the action belongs to frame 1, the
  // lowest frame number a script may name.
  const std::uint64_t frame = Owner().Time().frameCount + 1;
  actions_.push_back("frame " + std::to_string(frame) + " " + ActionText(action));
}

std::string InputRecorder::Text() const {
  std::string text = "# Recorded with --record; replay with --headless --input-script FILE\n";
  text += "seed " + std::to_string(seed_) + "\n";
  text += "screen " + ScreenText(screen_) + "\n";
  // Runs of equal frame times share a line.
  for (std::size_t i = 0; i < frameTimes_.size();) {
    // Times of 0.016, 0.016, 0.016 and 0.02 come out as "dt 0.016 x3" and "dt 0.02".
    std::size_t end = i;
    while (end < frameTimes_.size() && frameTimes_[end] == frameTimes_[i]) ++end;
    text += "dt " + Number(frameTimes_[i]);
    if (end - i > 1) text += " x" + std::to_string(end - i);
    text += "\n";
    i = end;
  }
  // Order of arrival is kept, because the player runs actions due in the same frame in script
  // order.
  for (const std::string& line : actions_) text += line + "\n";
  return text;
}

sky::Result<void> InputRecorder::Write(const std::string& path) const {
  return sky::WriteWholeFile(path, Text(), "the recording");
}

}  // namespace skyramp
