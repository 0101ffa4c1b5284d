/*
 * Turns script text into a list of timed actions and plays them into the engine's input. Parse
 * handles one line at a time: ParseRunLine takes the seed, screen and dt lines, and anything else
 * goes to ParseLine, which reads the time and hands the rest to the verb's parser. Each parser
 * eats words off the front of the same string and reports trouble as a Status, to which Parse adds
 * file and line. The player needs Start first; then OnFrameStart runs whatever is due, and Run may
 * append follow-up actions to the pending list. Finished turns true once that list has no open
 * entry.
 */
#include "app/InputScript.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/DeviceActions.h"
#include "app/InputRecorder.h"
#include "app/UiTargets.h"
#include "engine/core/Engine.h"
#include "engine/core/FloatText.h"
#include "engine/core/Log.h"
#include "engine/core/Quoted.h"
#include "engine/ui/EventSystem.h"

namespace skyramp {
namespace {

using Kind = ScriptAction::Kind;

// The carriage return is in the set so that lines ending in CRLF parse like the others. A blank
// string gives an empty one.
std::string Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return std::string(s.substr(first, last - first + 1));
}

// Splits off the first word of `rest`.
std::string Word(std::string& rest) {
  // Trimming on both sides means `rest` is truly empty once the last word is gone, which the
  // parsers rely on to detect leftover text. "down 10 20" gives "down" and leaves "10 20"; an
  // empty `rest` gives an empty word.
  rest = Trim(rest);
  const auto space = rest.find_first_of(" \t");
  std::string word = rest.substr(0, space);
  rest = space == std::string::npos ? "" : Trim(rest.substr(space));
  return word;
}

// Refuses infinities and NaN, and leaves `out` untouched on failure.
bool ParseNumber(const std::string& text, double& out) {
  const std::optional<double> number = sky::ParseDouble(text);
  if (!number || !std::isfinite(*number)) return false;
  out = *number;
  return true;
}

// Canvas or screen coordinates a pointer may take: far off the screen, yet any distance between two
// of them stays finite in the UI's float arithmetic.
constexpr double kPointerLimit = 1e6;

// A number that is also a finite float, no larger than `limit` in size.
bool ParseFloat(const std::string& text, float& out, double limit = FLT_MAX) {
  double value = 0;
  // The size is checked as a double, before the cast, so a value too large for a float is refused
  // instead of converted.
  if (!ParseNumber(text, value) || std::abs(value) > limit) return false;
  out = static_cast<float>(value);
  return true;
}

// Reads any whole number without a sign, and serves seeds, fingers and counts as well as frames.
// Zero passes, so callers that can't take it check for themselves. "12a" fails because the parse
// stops before the end, and a number beyond 64 bits fails through `ec`.
bool ParseFrame(const std::string& text, std::uint64_t& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// A press at `screen` lands on the object or on something inside it, as a finger's would.
bool TakesPressAt(const sky::Engine& engine, const sky::SceneObject& object, sky::Vec2 screen) {
  // The walk goes from the topmost hit up through its parents, so a label inside a button counts
  // as the button. Without an EventSystem nothing takes a press.
  const auto* events = engine.FindSystem<sky::EventSystem>();
  for (const sky::SceneObject* hit = events ? events->Raycast(screen) : nullptr; hit;
       hit = hit->Parent())
    if (hit == &object) return true;
  return false;
}

// The kinds whose `target` names a UI object; CheckTargets looks at these alone.
bool IsTargetKind(Kind k) {
  return k == Kind::Press || k == Kind::Release || k == Kind::Hold || k == Kind::Click;
}

using Status = sky::Result<void>;

Status Wrong(std::string why) {
  return sky::Error{std::move(why)};
}

// The quoted or bare UI object name that ends a line.
bool TakeTarget(std::string& rest, ScriptAction& a) {
  // Everything left on the line is the name, so names may hold spaces even without quotes. A pair
  // of quotes with nothing between them counts as a missing name.
  std::string t = Trim(rest);
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
  a.target = t;
  return !a.target.empty();
}

// Exactly `count` numbers end the line.
bool TakeNumbers(std::string& rest, int count, float* out) {
  // Words are read in order up to the first bad one. Text after the last number fails too: "10 20
  // 30" is refused where two are wanted.
  for (int i = 0; i < count; ++i)
    if (!ParseFloat(Word(rest), out[i])) return false;
  return rest.empty();
}

// `frame N` or `time T`.
Status ParseWhen(const std::string& when, const std::string& at, ScriptAction& a) {
  // `byFrame` starts out true in ScriptAction, so the frame branch leaves it alone and just the
  // time branch has to clear it.
  if (when == "frame") {
    if (!ParseFrame(at, a.frame) || a.frame == 0)
      return Wrong(sky::Quoted(at) + " is not a frame number (1 is the first frame)");
  } else if (when == "time") {
    if (!ParseNumber(at, a.time) || a.time < 0)
      return Wrong(sky::Quoted(at) + " is not a time in seconds (0 or more)");
    a.byFrame = false;
  } else {
    return Wrong("a line starts with 'frame N' or 'time T', not " + sky::Quoted(when));
  }
  return {};
}

// What follows each verb: a parser fills the action from the rest of the line.
using VerbParser = Status (*)(const std::string& verb, std::string& rest, ScriptAction& a);

Status ParseUiAction(const std::string& verb, std::string& rest, ScriptAction& a) {
  // Click is the fallback here, which holds as long as VerbParsers sends no verb but press,
  // release and click to this parser.
  a.kind = verb == "press" ? Kind::Press : verb == "release" ? Kind::Release : Kind::Click;
  if (!TakeTarget(rest, a)) return Wrong(sky::Quoted(verb) + " needs a UI object name or path");
  return {};
}

Status ParseHold(const std::string&, std::string& rest, ScriptAction& a) {
  // The duration has to come off first, because TakeTarget takes all that remains: "hold 0.5 Big
  // Button" gives 0.5 seconds and the target "Big Button".
  if (!ParseFloat(Word(rest), a.seconds) || a.seconds < 0)
    return Wrong("'hold' needs a duration in seconds, then a UI object");
  a.kind = Kind::Hold;
  if (!TakeTarget(rest, a))
    return Wrong("'hold' needs a UI object name or path after the duration");
  return {};
}

Status ParsePointer(const std::string&, std::string& rest, ScriptAction& a) {
  const std::string phase = Word(rest);
  if (phase == "down")
    a.kind = Kind::PointerDown;
  else if (phase == "move")
    a.kind = Kind::PointerMove;
  else if (phase == "up")
    a.kind = Kind::PointerUp;
  else
    return Wrong("'pointer' is followed by down, move or up, not " + sky::Quoted(phase));
  float xy[2];
  if (!TakeNumbers(rest, 2, xy))
    return Wrong("'pointer " + phase + "' needs two canvas coordinates");
  // TakeNumbers lets any finite float through, so the tighter pointer range is checked separately
  // and gets its own message.
  if (std::abs(xy[0]) > kPointerLimit || std::abs(xy[1]) > kPointerLimit)
    return Wrong("canvas coordinates are in -1000000..1000000");
  a.position = {xy[0], xy[1]};
  return {};
}

Status ParseAxes(const std::string&, std::string& rest, ScriptAction& a) {
  float xy[2];
  if (!TakeNumbers(rest, 2, xy)) return Wrong("'axes' needs two values in -1..1");
  // Values outside the range are an error, not clamped, so the script says exactly what the stick
  // does.
  if (std::abs(xy[0]) > 1 || std::abs(xy[1]) > 1) return Wrong("joystick axes are in -1..1");
  a.kind = Kind::Axes;
  a.position = {xy[0], xy[1]};
  return {};
}

// `down`, `up` (and `tap` where a verb has it) after the verb.
bool TakePhase(std::string& rest, std::initializer_list<std::pair<const char*, Kind>> phases,
               std::string& phase, Kind& kind) {
  // `phase` is set even when no name matches, so that the caller can quote the wrong word; `kind`
  // changes just on a match.
  phase = Word(rest);
  for (const auto& [name, k] : phases) {
    if (phase != name) continue;
    kind = k;
    return true;
  }
  return false;
}

Status ParseKey(const std::string&, std::string& rest, ScriptAction& a) {
  std::string phase;
  if (!TakePhase(rest, {{"down", Kind::KeyDown}, {"up", Kind::KeyUp}, {"tap", Kind::KeyTap}}, phase,
                 a.kind))
    return Wrong("'key' is followed by down, up or tap, not " + sky::Quoted(phase));
  const std::string name = Word(rest);
  a.key = sky::KeyFromName(name);
  // Unknown doubles as the lookup's "no such key" answer, so it can't be scripted as a key.
  if (a.key == sky::Key::Unknown) return Wrong("unknown key " + sky::Quoted(name));
  if (!rest.empty()) return Wrong("unexpected " + sky::Quoted(rest) + " after the key name");
  return {};
}

// Shared by mouse and touch. `what` is the whole message for missing or malformed numbers, while
// the range error is worded here.
Status ScreenPoint(std::string& rest, const std::string& what, ScriptAction& a) {
  float xy[2];
  if (!TakeNumbers(rest, 2, xy)) return Wrong(what);
  if (std::abs(xy[0]) > kPointerLimit || std::abs(xy[1]) > kPointerLimit)
    return Wrong("screen coordinates are in -1000000..1000000");
  a.position = {xy[0], xy[1]};
  return {};
}

Status ParseMouse(const std::string&, std::string& rest, ScriptAction& a) {
  std::string phase;
  if (!TakePhase(rest,
                 {{"down", Kind::MouseDown}, {"move", Kind::MouseMove}, {"up", Kind::MouseUp}},
                 phase, a.kind))
    return Wrong("'mouse' is followed by down, move or up, not " + sky::Quoted(phase));
  return ScreenPoint(rest, "'mouse " + phase + "' needs two screen coordinates", a);
}

// Fingers of the touch screen; higher ids belong to key and script presses.
constexpr std::uint64_t kMaxFinger = 999;

Status ParseTouch(const std::string&, std::string& rest, ScriptAction& a) {
  std::string phase;
  if (!TakePhase(rest,
                 {{"down", Kind::TouchDown}, {"move", Kind::TouchMove}, {"up", Kind::TouchUp}},
                 phase, a.kind))
    return Wrong("'touch' is followed by down, move or up, not " + sky::Quoted(phase));
  const std::string why =
      "'touch " + phase + "' needs a finger (0..999) and two screen coordinates";
  std::uint64_t finger = 0;
  // The upper bound keeps scripted touches apart from the ids the player hands out for presses,
  // which start at 2000. It also makes the cast to int below lossless.
  if (!ParseFrame(Word(rest), finger) || finger > kMaxFinger) return Wrong(why);
  a.finger = static_cast<int>(finger);
  return ScreenPoint(rest, why, a);
}

Status ParsePadButton(std::string& rest, ScriptAction& a) {
  const std::string name = Word(rest);
  a.button = sky::GamepadButtonFromName(name);
  // Count is one past the real buttons and stands for a name that was not found.
  if (a.button == sky::GamepadButton::Count)
    return Wrong("unknown pad button " + sky::Quoted(name));
  if (!rest.empty()) return Wrong("unexpected " + sky::Quoted(rest) + " after the pad button");
  return {};
}

Status ParsePadAxis(std::string& rest, ScriptAction& a) {
  const std::string name = Word(rest);
  a.axis = sky::GamepadAxisFromName(name);
  if (a.axis == sky::GamepadAxis::Count) return Wrong("unknown pad axis " + sky::Quoted(name));
  // The order of the tests matters: the value is read first, and just then does `rest` show
  // whether anything follows it.
  if (!ParseFloat(Word(rest), a.value) || std::abs(a.value) > 1 || !rest.empty())
    return Wrong("'pad axis " + name + "' needs one value in -1..1");
  return {};
}

Status ParsePad(const std::string&, std::string& rest, ScriptAction& a) {
  std::string phase;
  if (!TakePhase(rest,
                 {{"down", Kind::PadDown},
                  {"up", Kind::PadUp},
                  {"axis", Kind::PadAxis},
                  {"connect", Kind::PadConnect},
                  {"disconnect", Kind::PadDisconnect}},
                 phase, a.kind))
    return Wrong("'pad' is followed by down, up, axis, connect or disconnect, not " +
                 sky::Quoted(phase));
  // Connect and disconnect stand alone, so they are what is left after the axis and button forms,
  // and any further text is an error.
  if (a.kind == Kind::PadAxis) return ParsePadAxis(rest, a);
  if (a.kind == Kind::PadDown || a.kind == Kind::PadUp) return ParsePadButton(rest, a);
  if (!rest.empty()) return Wrong("unexpected " + sky::Quoted(rest) + " after 'pad " + phase + "'");
  return {};
}

Status ParseFocus(const std::string&, std::string& rest, ScriptAction& a) {
  std::string phase;
  if (!TakePhase(rest, {{"lost", Kind::FocusLost}, {"gained", Kind::FocusGained}}, phase, a.kind))
    return Wrong("'focus' is followed by lost or gained, not " + sky::Quoted(phase));
  if (!rest.empty())
    return Wrong("unexpected " + sky::Quoted(rest) + " after 'focus " + phase + "'");
  return {};
}

// Accepts 1 up to and including `limit`; `out` may already be overwritten when this returns false.
bool ParseCount(const std::string& text, std::uint64_t& out, std::uint64_t limit) {
  return ParseFrame(text, out) && out > 0 && out <= limit;
}

// `W H DPI`, as the `screen` line and the `resize` action give it.
bool ParseScreen(std::string& rest, ScriptScreen& screen) {
  std::uint64_t w = 0, h = 0;
  // `||` runs left to right, so the words are taken as width, height, density. The density is
  // written straight into `screen` and may have changed on failure, while width and height are
  // stored just on success.
  if (!ParseCount(Word(rest), w, 16384) || !ParseCount(Word(rest), h, 16384) ||
      !ParseFloat(Word(rest), screen.dpi) || screen.dpi < 0 || !rest.empty())
    return false;
  screen.width = int(w);
  screen.height = int(h);
  return true;
}

const char* const kScreenError =
    "needs a width and height in pixels (1..16384) and a density (0: unknown)";

Status ParseResize(const std::string&, std::string& rest, ScriptAction& a) {
  a.kind = Kind::Resize;
  if (!ParseScreen(rest, a.screen)) return Wrong(std::string("'resize' ") + kScreenError);
  return {};
}

Status ParseQuit(const std::string&, std::string& rest, ScriptAction& a) {
  a.kind = Kind::Quit;
  if (!rest.empty()) return Wrong("unexpected " + sky::Quoted(rest) + " after 'quit'");
  return {};
}

// Built on the first call and shared afterwards. A new verb needs an entry here and, to be
// recorded, a matching text in ActionText.
const std::map<std::string, VerbParser, std::less<>>& VerbParsers() {
  static const std::map<std::string, VerbParser, std::less<>> parsers{
      {"press", ParseUiAction}, {"release", ParseUiAction}, {"click", ParseUiAction},
      {"hold", ParseHold},      {"pointer", ParsePointer},  {"axes", ParseAxes},
      {"key", ParseKey},        {"mouse", ParseMouse},      {"touch", ParseTouch},
      {"pad", ParsePad},        {"focus", ParseFocus},      {"resize", ParseResize},
      {"quit", ParseQuit}};
  return parsers;
}

// A script's `dt` lines give this many frames at most, all lines together.
constexpr std::uint64_t kMaxFrameTimes = 100000000;

// The `dt` lines read so far, as runs of one frame time: expanded once the whole script is read,
// so that a few short lines cannot take memory for more frames than a script may have.
struct FrameRuns {
  // Each pair is a frame time and how many frames in a row use it, in script order.
  std::vector<std::pair<float, std::uint64_t>> runs;
  // The sum of all counts in `runs`, kept at or below kMaxFrameTimes by ParseRunLine.
  std::uint64_t frames = 0;
};

// The lines a recording starts with: `seed S`, `screen W H DPI`, `dt SECONDS [xCOUNT]` (the
// delta time of the next COUNT frames). False when the line is an action line instead.
bool ParseRunLine(std::string rest, InputScript& script, FrameRuns& frameRuns, Status& status) {
  const std::string verb = Word(rest);
  if (verb == "seed") {
    std::uint64_t seed = 0;
    if (!ParseFrame(Word(rest), seed) || seed > UINT32_MAX || !rest.empty())
      status = Wrong("'seed' needs one whole number in 0..4294967295");
    else
      script.seed = static_cast<std::uint32_t>(seed);
  } else if (verb == "screen") {
    ScriptScreen screen;
    if (!ParseScreen(rest, screen))
      status = Wrong(std::string("'screen' ") + kScreenError);
    else
      script.screen = screen;
  } else if (verb == "dt") {
    float seconds = 0;
    std::uint64_t count = 1;
    const bool timeOk = ParseFloat(Word(rest), seconds) && seconds >= 0 && seconds <= 10;
    const std::string repeat = Word(rest);
    // Without a repeat word the count stays 1. "dt 0.016 x3" gives 3, while a bare "x" or "x0" is
    // refused.
    const bool countOk = repeat.empty() || (repeat.size() > 1 && repeat[0] == 'x' &&
                                            ParseCount(repeat.substr(1), count, kMaxFrameTimes));
    if (!timeOk || !countOk || !rest.empty()) {
      // The comparison below subtracts instead of adding, so it cannot overflow: with 99999990
      // frames so far, 10 are left and a count of 20 is refused.
      status = Wrong("'dt' needs a frame time in 0..10 seconds, then optionally xCOUNT");
    } else if (count > kMaxFrameTimes - frameRuns.frames) {
      status = Wrong("the 'dt' lines give more than " + std::to_string(kMaxFrameTimes) + " frames");
    } else {
      frameRuns.runs.emplace_back(seconds, count);
      frameRuns.frames += count;
    }
  } else {
    return false;
  }
  return true;
}

// One line that is not blank or a comment.
Status ParseLine(std::string rest, ScriptAction& a) {
  const std::string when = Word(rest);
  const std::string at = Word(rest);
  // The time comes first in "frame 12 click Play": `when` is "frame", `at` is "12", the verb is
  // "click", and the parser gets "Play".
  if (Status timed = ParseWhen(when, at, a); !timed) return timed;
  const std::string verb = Word(rest);
  if (verb.empty()) return Wrong("an action is missing after " + sky::Quoted(when + " " + at));
  const auto parser = VerbParsers().find(verb);
  if (parser == VerbParsers().end()) return Wrong("unknown action " + sky::Quoted(verb));
  return parser->second(verb, rest, a);
}

}  // namespace

// Stops at the first bad line and then returns no script at all. Line numbers start at 1 and count
// blank and comment lines, so they match what an editor shows. A '#' starts a comment just at the
// beginning of a line; later on it is ordinary text.
sky::Result<InputScript> InputScript::Parse(const std::string& text, const std::string& file) {
  InputScript script;
  script.file = file;
  std::istringstream in(text);
  std::string raw;
  int lineNumber = 0;
  FrameRuns frameRuns;
  while (std::getline(in, raw)) {
    ++lineNumber;
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    Status parsed;
    if (ParseRunLine(line, script, frameRuns, parsed)) {
      if (!parsed)
        return sky::Error{sky::Printable(file) + ":" + std::to_string(lineNumber) + ": " +
                          parsed.Error().message};
      continue;
    }
    ScriptAction a;
    a.line = lineNumber;
    if (parsed = ParseLine(line, a); !parsed)
      return sky::Error{sky::Printable(file) + ":" + std::to_string(lineNumber) + ": " +
                        parsed.Error().message};
    script.actions.push_back(std::move(a));
  }
  // The total is known by now, so one reservation covers all the runs that are inserted.
  script.frameTimes.reserve(frameRuns.frames);
  for (const auto& [seconds, count] : frameRuns.runs)
    script.frameTimes.insert(script.frameTimes.end(), count, seconds);
  return script;
}

sky::Result<InputScript> InputScript::Load(const std::string& path) {
  std::error_code ec;
  // Some platforms let a folder be opened as a file stream, so this is asked first to give a clear
  // message. With the error code passed in, a failed lookup doesn't throw, and the open below
  // reports the problem.
  if (std::filesystem::is_directory(path, ec))
    return sky::Error{sky::Printable(path) + ": the input script is a folder, not a file"};
  std::ifstream in(path, std::ios::binary);
  if (!in) return sky::Error{sky::Printable(path) + ": cannot open the input script"};
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path);
}

// Meant for before the run. Whether an object is active or covered isn't looked at, since that can
// change by the time the action is due; Run tests it then.
sky::Result<void> InputScript::CheckTargets(const sky::Engine& engine) const {
  for (const ScriptAction& a : actions) {
    if (!IsTargetKind(a.kind)) continue;
    sky::SceneObject* object = FindUiObject(engine, a.target);
    auto where = sky::Printable(file) + ":" + std::to_string(a.line) + ": ";
    if (!object)
      return sky::Error{where + "no object " + sky::Quoted(a.target) + " in scene '" +
                        engine.ActiveSceneName() + "'"};
    if (!ScreenCentre(*object))
      return sky::Error{where + sky::Quoted(a.target) + " is not a UI element on a canvas"};
  }
  return {};
}

// Resets everything but `nextFinger_`, so finger ids keep rising over several scripts. Touches
// still held are forgotten without an Up being fed.
void InputScriptPlayer::Start(InputScript script, ControlKeys* keys) {
  script_ = std::move(script);
  keys_ = keys;
  failure_.clear();
  pending_.clear();
  held_.clear();
  for (const ScriptAction& a : script_.actions) pending_.push_back({a});
}

// A hold's release and a tap's key up are pending entries too, so the script is not finished until
// they have run.
bool InputScriptPlayer::Finished() const {
  for (const Pending& p : pending_)
    if (!p.done) return false;
  return true;
}

void InputScriptPlayer::OnFrameStart() {
  sky::Engine& engine = Owner();
  const std::uint64_t frame = engine.Time().frameCount + 1;  // the frame about to run
  const double now = engine.Time().time;
  // Index loop: running an action may schedule another (a hold's release, a tap's key up).
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    if (pending_[i].done) continue;
    const ScriptAction& a = pending_[i].action;
    // Using <= means an action whose moment has passed still runs, at the next frame start. The
    // small slack absorbs rounding in the summed clock: an action at 1.0 is due when the clock
    // reads 0.9999999999.
    const bool due = a.byFrame ? a.frame <= frame : a.time <= now + 1e-9;
    if (!due) continue;
    pending_[i].done = true;
    // Run may append to `pending_`, which can move its elements and leave `a` dangling, so it gets
    // a copy.
    ScriptAction copy = a;
    Run(engine, copy);
  }
  // Erasing waits until the loop is over, as it would shift the entries under the index.
  std::erase_if(pending_, [](const Pending& p) { return p.done; });
}

// Keeps the first reason just as it was; later failures ask to quit again but don't replace it.
void InputScriptPlayer::Fail(const ScriptAction& a, const std::string& why) {
  if (failure_.empty())
    failure_ = sky::Printable(script_.file) + ":" + std::to_string(a.line) + ": " + why;
  Owner().RequestQuit();
}

void InputScriptPlayer::WarnNoControl(const ScriptAction& a) const {
  // Kinds other than PadDown are worded as a key.
  const std::string what = a.kind == Kind::PadDown
                               ? "pad button " + std::string(sky::GamepadButtonName(a.button))
                               : "key " + std::string(sky::KeyName(a.key));
  sky::Log::Warning(sky::Printable(script_.file) + ":" + std::to_string(a.line) + ": the " + what +
                    " has no control on screen at this frame (it reaches the game alone)");
}

void InputScriptPlayer::ReleaseTouch(sky::Engine& engine, const ScriptAction& a) {
  sky::SceneObject* object = FindUiObject(engine, a.target);
  for (auto it = held_.begin(); it != held_.end(); ++it) {
    // The null test keeps a name that finds nothing from matching any entry. If an object is held
    // more than once, the oldest touch goes first.
    if (!object || it->object.Get() != object) continue;
    // The finger lifts where it went down, even if the object has moved since.
    engine.System<sky::Input>().FeedTouch(it->finger, sky::PointerSample::Kind::Up, it->position);
    held_.erase(it);
    return;
  }
  Fail(a, sky::Quoted(a.target) + " is not held");
}

void InputScriptPlayer::Run(sky::Engine& engine, const ScriptAction& a) {
  sky::Input& input = engine.System<sky::Input>();
  // A hold and a tap are recorded as their two halves, each at the frame it ran.
  if (auto* recorder = engine.FindSystem<InputRecorder>()) {
    // Recorded before the checks below, so an action that then fails is in the recording as well.
    // The second halves get recorded when they come up as pending actions of their own.
    ScriptAction taken = a;
    if (a.kind == Kind::Hold) taken.kind = Kind::Press;
    if (a.kind == Kind::KeyTap) taken.kind = Kind::KeyDown;
    recorder->Action(taken);
  }
  switch (a.kind) {
    case Kind::Press:
    case Kind::Hold:
    case Kind::Click: {
      sky::SceneObject* object = FindUiObject(engine, a.target);
      auto centre = object ? ScreenCentre(*object) : std::nullopt;
      if (!centre) {
        Fail(a, "no UI object " + sky::Quoted(a.target) + " to press now");
        return;
      }
      if (!object->IsActiveInHierarchy()) {
        Fail(a, sky::Quoted(a.target) + " is not shown at this frame");
        return;
      }
      // The object may be covered by another, in which case a real finger would hit that one; the
      // script fails rather than pressing through it.
      if (!TakesPressAt(engine, *object, *centre)) {
        Fail(a, sky::Quoted(a.target) +
                    " cannot be pressed at this frame (nothing of it takes a press " +
                    "at its centre)");
        return;
      }
      const int finger = nextFinger_++;
      input.FeedTouch(finger, sky::PointerSample::Kind::Down, *centre);
      if (a.kind == Kind::Click) {
        // Down and up go in together with one finger id. The click never enters `held_`, so a
        // later release can't refer to it.
        input.FeedTouch(finger, sky::PointerSample::Kind::Up, *centre);
        return;
      }
      held_.push_back({object, finger, *centre});
      if (a.kind == Kind::Hold) {
        ScriptAction release = a;
        // The copy keeps target and line, so a failing release is reported at the hold's line. A
        // hold of 0.5 s begun at 2.0 ends at 2.5; one of 0 s is released within the same pass of
        // OnFrameStart.
        release.kind = Kind::Release;
        release.byFrame = false;
        release.time = engine.Time().time + a.seconds;
        pending_.push_back({release});
      }
      return;
    }
    case Kind::Release:
      ReleaseTouch(engine, a);
      return;
    case Kind::PointerDown:
      // Scripts give canvas coordinates for the pointer, and the conversion happens when the
      // action runs, so it uses the canvas as it is at that frame.
      input.FeedMouseButton(true, CanvasToScreen(engine, a.position));
      return;
    case Kind::PointerMove:
      input.FeedMouseMove(CanvasToScreen(engine, a.position));
      return;
    case Kind::PointerUp:
      input.FeedMouseButton(false, CanvasToScreen(engine, a.position));
      return;
    case Kind::Axes:
      // The axes are fed as a gamepad's left stick, so the pad is marked connected first.
      input.SetGamepadConnected(true);
      input.FeedGamepadAxis(sky::GamepadAxis::LeftX, a.position.x);
      input.FeedGamepadAxis(sky::GamepadAxis::LeftY, a.position.y);
      return;
    case Kind::KeyTap: {
      ScriptAction down = a;
      down.kind = Kind::KeyDown;
      if (!ApplyDeviceAction(engine, keys_, down)) WarnNoControl(a);
      ScriptAction up = a;
      up.kind = Kind::KeyUp;
      // Needed because a tap written with "time" has this false, and its `frame` would then be
      // ignored.
      up.byFrame = true;
      // With frameCount at 9 the tap runs in frame 10 and the key comes up in frame 11, so the
      // game sees it down for a whole frame.
      up.frame = engine.Time().frameCount + 2;  // up at the next frame
      pending_.push_back({up});
      return;
    }
    case Kind::Quit:
      engine.RequestQuit();
      return;
    // The remaining kinds are device events, positions already in screen pixels, and go on
    // unchanged.
    default:
      if (!ApplyDeviceAction(engine, keys_, a)) WarnNoControl(a);
      return;
  }
}

}  // namespace skyramp
