#include <gtest/gtest.h>

#include "engine/ui/Joystick.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using sky::Joystick;
using sky::Vec2;
using Kind = sky::PointerSample::Kind;

// A 200 x 200 pad centred at (300, 300) with an 80 x 80 knob: the knob's centre travels 60 units
// at full deflection, so its edge stays on the pad.
struct JoystickTest : ::testing::Test {
  uitest::UiScene ui;
  sky::SceneObject& pad = ui.ImageElement("Joystick", {300, 300}, {200, 200});
  sky::SceneObject& knobObject = ui.ImageElement("Handle", {300, 300}, {80, 80}, &pad);
  Joystick* stick = pad.AddComponent<Joystick>();
  sky::RectTransform* knob = knobObject.GetComponent<sky::RectTransform>();

  void Press(Vec2 at) { ui.Touch(0, Kind::Down, at); }
  void DragTo(Vec2 at) { ui.Touch(0, Kind::Move, at); }
  void Lift() { ui.Touch(0, Kind::Up, {0, 0}); }
};

void ExpectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST_F(JoystickTest, AxesFollowTheKnobClampedToTheUnitCircle) {
  EXPECT_EQ(stick->handle.Get(), knob);
  Press({330, 300});  // half-way right: no drag threshold for the knob
  ExpectNear(stick->Direction(), {0.5f, 0});
  ExpectNear(knob->anchoredPosition, {30, 0});
  DragTo({300, 200});  // full down
  ExpectNear(stick->Direction(), {0, -1});
  DragTo({600, 700});  // far outside: clamped along the direction (3, 4)
  ExpectNear(stick->Direction(), {0.6f, 0.8f});
  ExpectNear(knob->anchoredPosition, {36, 48});
  stick->handleRange = 0.5f;  // the knob travels half as far for full deflection
  DragTo({315, 300});
  ExpectNear(stick->Direction(), {0.5f, 0});
  ExpectNear(knob->anchoredPosition, {15, 0});
  stick->handleRange = 3;  // never beyond the pad's edge
  DragTo({600, 300});
  ExpectNear(knob->anchoredPosition, {60, 0});
}

TEST_F(JoystickTest, ReleaseReturnsAxesAndKnobToZero) {
  Press({380, 360});
  EXPECT_TRUE(stick->IsHeld());
  Lift();
  EXPECT_FALSE(stick->IsHeld());
  EXPECT_EQ(stick->Direction(), Vec2(0, 0));
  EXPECT_EQ(knob->anchoredPosition, Vec2(0, 0));
  // Releasing far outside the pad ends the hold too.
  Press({300, 300});
  DragTo({900, 900});
  ui.Touch(0, Kind::Up, {900, 900});
  EXPECT_EQ(stick->Direction(), Vec2(0, 0));
}

// The knob belongs to the finger that took it: a second finger's touch, drag and lift are
// ignored, and when the first finger lifts the knob goes home even with the second still down.
TEST_F(JoystickTest, ASecondFingerNeitherMovesTheKnobNorKeepsIt) {
  Press({330, 300});
  ui.Touch(1, Kind::Down, {300, 330});
  ExpectNear(stick->Direction(), {0.5f, 0});
  ui.Touch(1, Kind::Move, {240, 300});
  ExpectNear(stick->Direction(), {0.5f, 0});
  ExpectNear(knob->anchoredPosition, {30, 0});
  DragTo({300, 270});  // the first finger still steers
  ExpectNear(stick->Direction(), {0, -0.5f});
  ui.Touch(1, Kind::Up, {240, 300});
  EXPECT_TRUE(stick->IsHeld());
  ExpectNear(stick->Direction(), {0, -0.5f});

  ui.Touch(1, Kind::Down, {300, 330});
  Lift();
  EXPECT_FALSE(stick->IsHeld());
  ui.Touch(1, Kind::Move, {360, 300});
  EXPECT_EQ(stick->Direction(), Vec2(0, 0));
  EXPECT_EQ(knob->anchoredPosition, Vec2(0, 0));
  ui.Touch(1, Kind::Up, {360, 300});
}

TEST_F(JoystickTest, DeadZoneAndPerAxisSnapping) {
  stick->deadZone = 0.2f;
  struct Case {
    bool snapX, snapY;
    Vec2 at;
    Vec2 expected;
  };
  const Case cases[] = {
      {false, false, {309, 306}, {0, 0}},     // length 0.18: inside the dead zone
      {false, false, {312, 300}, {0.2f, 0}},  // exactly on its edge counts
      {true, false, {318, 324}, {1, 0.4f}},   // 53 degrees off vertical: x snaps to 1
      {true, false, {306, 336}, {0, 0.6f}},   // 9.5 degrees off vertical: x snaps to 0
      {false, true, {264, 288}, {-0.6f, 0}},  // 18 degrees off horizontal: y snaps to 0
      {true, true, {258, 258}, {-1, -1}},     // diagonal: both snap
      {true, true, {240, 294}, {-1, 0}},      // nearly horizontal
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.at.x << "," << c.at.y);
    stick->snapX = c.snapX;
    stick->snapY = c.snapY;
    Press(c.at);
    ExpectNear(stick->Direction(), c.expected);
    Lift();
  }
}

TEST_F(JoystickTest, KeysAndGamepadFeedTheSameAxesWhileTheKnobIsFree) {
  sky::Input& input = ui.input();
  input.FeedKey(sky::Key::D, true);
  input.FeedKey(sky::Key::Up, true);
  ui.engine.RunFrame(0.016f);
  // Two keys read full on both axes; the knob shows them on the rim between, as a finger would.
  EXPECT_EQ(stick->Direction(), Vec2(1, 1));
  ExpectNear(knob->anchoredPosition, {42.426407f, 42.426407f});
  Press({300, 270});  // the knob wins while held
  ExpectNear(stick->Direction(), {0, -0.5f});
  Lift();
  input.FeedKey(sky::Key::D, false);
  input.FeedKey(sky::Key::Up, false);
  input.FeedGamepadAxis(sky::GamepadAxis::LeftX, -0.1f);  // resting stick noise
  ui.engine.RunFrame(0.016f);
  EXPECT_EQ(stick->Direction(), Vec2(0, 0));
  input.FeedGamepadAxis(sky::GamepadAxis::LeftX, -0.7f);
  input.FeedGamepadAxis(sky::GamepadAxis::LeftY, 0.2f);
  ui.engine.RunFrame(0.016f);
  ExpectNear(stick->Direction(), {-0.7f, 0.2f});
  ExpectNear(knob->anchoredPosition, {-42, 12});
  stick->gamepadInput = false;
  EXPECT_EQ(stick->Direction(), Vec2(0, 0));
}

}  // namespace
