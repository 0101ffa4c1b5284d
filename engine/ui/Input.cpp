/*
 * Platform events come in through the Feed calls, which only append records to pending_; nothing
 * the queries report changes until OnFrameStart hands the queue to Apply, one record at a time.
 * Apply updates the held state (mouse, touches, keys, pad) and derives what lasts one frame: the
 * pressed and released flags and the pointer samples. It also repairs the pointer stream, so a
 * down or up that contradicts the held state never reaches the samples as such. Clear resets keys
 * and pad at once but releases pointers through the same queue. The name tables turn enum values
 * into script names and back.
 */
#include "engine/ui/Input.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace sky {
namespace {

// A name's position must equal its enum value: "0" sits at index 27, the value of Key::Num0. The
// assert below checks only the number of entries, so a swapped pair would compile and map wrongly.
constexpr std::string_view kKeyNames[] = {
    "Unknown", "A",         "B",          "C",           "D",
    "E",       "F",         "G",          "H",           "I",
    "J",       "K",         "L",          "M",           "N",
    "O",       "P",         "Q",          "R",           "S",
    "T",       "U",         "V",          "W",           "X",
    "Y",       "Z",         "0",          "1",           "2",
    "3",       "4",         "5",          "6",           "7",
    "8",       "9",         "Up",         "Down",        "Left",
    "Right",   "Space",     "Return",     "Escape",      "Backspace",
    "Tab",     "LeftShift", "RightShift", "LeftControl", "RightControl",
    "F1",      "F2",        "F3",         "F4",          "F5",
    "F6",      "F7",        "F8",         "F9",          "F10",
    "F11",     "F12"};
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(Key::Count));

constexpr std::string_view kAxisNames[] = {"LeftX",  "LeftY",       "RightX",
                                           "RightY", "LeftTrigger", "RightTrigger"};
static_assert(std::size(kAxisNames) == static_cast<std::size_t>(GamepadAxis::Count));

constexpr std::string_view kButtonNames[] = {"South",  "East",     "West",         "North",
                                             "Back",   "Start",    "LeftShoulder", "RightShoulder",
                                             "DPadUp", "DPadDown", "DPadLeft",     "DPadRight"};
static_assert(std::size(kButtonNames) == static_cast<std::size_t>(GamepadButton::Count));

// The index of `name` in `names`, else the size of the table.
template <std::size_t N>
std::size_t IndexOf(const std::string_view (&names)[N], std::string_view name) {
  // A miss ends with i equal to N. The asserts tie N to the enum's Count, so the callers' casts
  // turn a miss into Count without a separate test.
  std::size_t i = 0;
  while (i < N && names[i] != name) ++i;
  return i;
}

}  // namespace

Key KeyFromName(std::string_view name) {
  for (std::size_t i = 1; i < std::size(kKeyNames); ++i)
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  return Key::Unknown;
}

std::string_view KeyName(Key key) {
  const auto i = static_cast<std::size_t>(key);
  // Key::Count and anything beyond it read as "Unknown", whereas the gamepad versions give an
  // empty name.
  return i < std::size(kKeyNames) ? kKeyNames[i] : kKeyNames[0];
}

GamepadAxis GamepadAxisFromName(std::string_view name) {
  return static_cast<GamepadAxis>(IndexOf(kAxisNames, name));
}

std::string_view GamepadAxisName(GamepadAxis axis) {
  const auto i = static_cast<std::size_t>(axis);
  return i < std::size(kAxisNames) ? kAxisNames[i] : "";
}

GamepadButton GamepadButtonFromName(std::string_view name) {
  return static_cast<GamepadButton>(IndexOf(kButtonNames, name));
}

std::string_view GamepadButtonName(GamepadButton button) {
  const auto i = static_cast<std::size_t>(button);
  return i < std::size(kButtonNames) ? kButtonNames[i] : "";
}

Input& Input::Current() {
  return Engine::Current().System<Input>();
}

void Input::SetScreen(int width, int height, float dpi) {
  // Each side is kept at 1 or more, so a 0 x 0 window is stored as 1 x 1.
  screenWidth_ = std::max(width, 1);
  screenHeight_ = std::max(height, 1);
  screenDpi_ = dpi;
}

Vec2 Input::ScreenFromWindow(Vec2 topLeftPixels) const {
  // Only y flips: on a screen 1920 high, 100 pixels from the top becomes 1820 from the bottom.
  return {topLeftPixels.x, static_cast<float>(screenHeight_) - topLeftPixels.y};
}

void Input::FeedMouseMove(Vec2 position) {
  pending_.push_back({Fed::Kind::Pointer, {PointerSample::Kind::Move, kMousePointer, position}});
}

void Input::FeedMouseButton(bool down, Vec2 position) {
  const auto kind = down ? PointerSample::Kind::Down : PointerSample::Kind::Up;
  pending_.push_back({Fed::Kind::Pointer, {kind, kMousePointer, position}});
}

void Input::FeedTouch(int fingerId, PointerSample::Kind kind, Vec2 position) {
  if (fingerId < 0) return;  // negative ids belong to the mouse
  pending_.push_back({Fed::Kind::Pointer, {kind, fingerId, position}});
}

void Input::FeedKey(Key key, bool down) {
  // Apply indexes the key arrays without a check, so this guard keeps Count, one past their end,
  // out of the queue. The axis and button feeds do the same.
  if (key == Key::Unknown || key == Key::Count) return;
  Fed fed{Fed::Kind::Key, {}};
  fed.code = static_cast<int>(key);
  fed.down = down;
  pending_.push_back(fed);
}

void Input::FeedGamepadAxis(GamepadAxis axis, float value) {
  if (axis == GamepadAxis::Count) return;
  Fed fed{Fed::Kind::Axis, {}};
  fed.code = static_cast<int>(axis);
  fed.value = std::clamp(value, -1.0f, 1.0f);
  pending_.push_back(fed);
}

void Input::FeedGamepadButton(GamepadButton button, bool down) {
  if (button == GamepadButton::Count) return;
  Fed fed{Fed::Kind::Button, {}};
  fed.code = static_cast<int>(button);
  fed.down = down;
  pending_.push_back(fed);
}

// In order with the pad's buttons and axes: a button released as the pad is unplugged must not
// bring it back.
void Input::SetGamepadConnected(bool connected) {
  Fed fed{Fed::Kind::Connection, {}};
  fed.down = connected;
  pending_.push_back(fed);
}

std::optional<Vec2> Input::TouchPosition(int fingerId) const {
  for (const Touch& t : touches_)
    if (t.fingerId == fingerId) return t.position;
  return std::nullopt;
}

Vec2 Input::PointerPosition() const {
  // Touches stay in down order, so when the first finger lifts, the next oldest one takes over as
  // the pointer.
  return touches_.empty() ? mousePosition_ : touches_.front().position;
}

void Input::OnFrameStart() {
  // Last frame's samples and key edges must go before the queue is applied, since Apply only adds
  // to them.
  samples_.clear();
  pressed_.fill(false);
  released_.fill(false);
  std::vector<Fed> fed;
  // The swap leaves pending_ empty before anything is applied, so each record is consumed once.
  fed.swap(pending_);
  for (const Fed& f : fed) Apply(f);
}

void Input::Apply(const Fed& f) {
  switch (f.kind) {
    case Fed::Kind::Pointer: {
      PointerSample s = f.pointer;
      if (s.pointerId == kMousePointer) {
        mousePosition_ = s.position;
        if (s.kind == PointerSample::Kind::Down) {
          if (mouseDown_) s.kind = PointerSample::Kind::Move;  // a repeated down is a move
          mouseDown_ = true;
        } else if (s.kind == PointerSample::Kind::Up) {
          // An up without a held button becomes a move, so the samples never carry two mouse ups
          // without a down between them.
          if (!mouseDown_) s.kind = PointerSample::Kind::Move;
          mouseDown_ = false;
        }
      } else {
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.fingerId == s.pointerId; });
        if (s.kind == PointerSample::Kind::Down) {
          if (it == touches_.end())
            touches_.push_back({s.pointerId, s.position});
          else
            it->position = s.position, s.kind = PointerSample::Kind::Move;
        } else if (it == touches_.end()) {
          // Returning here also skips the push below, so a stray move or up leaves no sample.
          return;  // a finger we never saw go down
        } else if (s.kind == PointerSample::Kind::Move) {
          it->position = s.position;
        } else {
          // The sample is a copy, so the up still carries its id and position after the touch is
          // erased.
          touches_.erase(it);
        }
      }
      samples_.push_back(s);
      break;
    }
    case Fed::Kind::Key: {
      const auto i = static_cast<std::size_t>(f.code);
      // Edges compare with the state before this event, so they must be set before keys_ changes.
      // A repeated down sets no new press; a down and up fed within one frame set both flags and
      // leave the key not held.
      if (f.down && !keys_[i]) pressed_[i] = true;
      if (!f.down && keys_[i]) released_[i] = true;
      keys_[i] = f.down;
      break;
    }
    case Fed::Kind::Axis:
      // Any axis or button record marks the pad as connected, even without a connection record.
      gamepadConnected_ = true;
      axes_[static_cast<std::size_t>(f.code)] = f.value;
      break;
    case Fed::Kind::Button:
      gamepadConnected_ = true;
      buttons_[static_cast<std::size_t>(f.code)] = f.down;
      break;
    case Fed::Kind::Connection:
      gamepadConnected_ = f.down;
      if (!f.down) {
        // No further records may come from an unplugged pad, so a stick left at 0.8 would
        // otherwise keep that value.
        axes_.fill(0);
        buttons_.fill(false);
      }
      break;
  }
}

void Input::Clear() {
  // A pad plugged in or out is still so; only what it pressed goes.
  std::erase_if(pending_, [](const Fed& f) { return f.kind != Fed::Kind::Connection; });
  // Held pointers are let go at the next frame start, so that the event system ends their
  // presses and drags.
  if (mouseDown_) FeedMouseButton(false, mousePosition_);
  // These ups must be queued after the purge above, which would drop them. The touches themselves
  // stay listed until Apply handles the ups; a later up from the platform for the same finger is
  // then ignored.
  for (const Touch& t : touches_) FeedTouch(t.fingerId, PointerSample::Kind::Up, t.position);
  // Keys are dropped without a released flag, so code waiting for WasKeyReleased sees no release
  // here.
  keys_.fill(false);
  pressed_.fill(false);
  released_.fill(false);
  axes_.fill(0);
  buttons_.fill(false);
}

}  // namespace sky
