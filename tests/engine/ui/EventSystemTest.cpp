/*
 * Feeds mouse and touch samples into a small canvas and compares the notifications its handlers
 * receive, in order, with an expected list. Recording components append to one shared log, and the
 * pointer helpers run a frame after each sample, so the log is up to date when they return. The
 * tests cover which element a point hits, the order of press, click and drag events, two fingers
 * at once, and targets destroyed during a press. The last test reads the input system directly,
 * with no canvas.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using sky::PointerEvent;
using sky::Vec2;
using Kind = sky::PointerSample::Kind;

// Kept outside the components so that entries outlive the objects that wrote them, which the
// destruction tests rely on. It is shared by the whole file, hence the clear in SetUp.
std::vector<std::string> g_log;

// Records every notification as "<object> <event>".
struct Recorder : sky::Component,
                  sky::PointerDownHandler,
                  sky::PointerUpHandler,
                  sky::PointerClickHandler,
                  sky::BeginDragHandler,
                  sky::DragHandler,
                  sky::EndDragHandler {
  void Note(const char* what) { g_log.push_back(Object().Name() + " " + what); }
  void OnPointerDown(const PointerEvent&) override { Note("down"); }
  void OnPointerUp(const PointerEvent&) override { Note("up"); }
  void OnPointerClick(const PointerEvent&) override { Note("click"); }
  void OnBeginDrag(const PointerEvent&) override { Note("begin-drag"); }
  void OnDrag(const PointerEvent&) override { Note("drag"); }
  void OnEndDrag(const PointerEvent&) override { Note("end-drag"); }
};

struct EventSystemTest : ::testing::Test {
  uitest::UiScene ui;
  void SetUp() override { g_log.clear(); }
  sky::SceneObject& Target(const std::string& name, Vec2 center, Vec2 size,
                           sky::SceneObject* parent = nullptr) {
    sky::SceneObject& o = ui.ImageElement(name, center, size, parent);
    o.AddComponent<Recorder>();
    return o;
  }
  using Log = std::vector<std::string>;
};

TEST_F(EventSystemTest, TopmostTargetWinsAndNonTargetsLetPointersThrough) {
  Target("Back", {500, 500}, {400, 400});
  sky::SceneObject& front = Target("Front", {500, 500}, {100, 100});  // later sibling: on top
  ui.MouseDown({500, 500});
  ui.MouseUp({500, 500});
  EXPECT_EQ(g_log, (Log{"Front down", "Front up", "Front click"}));

  // Outside the front one the back one is hit.
  g_log.clear();
  // Back covers 300..700 on both axes and Front only 450..550, so (650, 650) meets Back alone.
  ui.MouseDown({650, 650});
  ui.MouseUp({650, 650});
  EXPECT_EQ(g_log, (Log{"Back down", "Back up", "Back click"}));

  // A graphic that is no raycast target, or sits under a non-blocking group, is passed over.
  g_log.clear();
  front.GetComponent<sky::Image>()->raycastTarget = false;
  ui.MouseDown({500, 500});
  ui.MouseUp({500, 500});
  // Turned back on so that the second press tests the group alone. Each of the two ways must send
  // one full press to Back.
  front.GetComponent<sky::Image>()->raycastTarget = true;
  front.AddComponent<sky::CanvasGroup>()->blocksRaycasts = false;
  ui.MouseDown({500, 500});
  ui.MouseUp({500, 500});
  EXPECT_EQ(g_log,
            (Log{"Back down", "Back up", "Back click", "Back down", "Back up", "Back click"}));
}

TEST_F(EventSystemTest, HitsAreTestedInCanvasUnitsOnAScaledScreen) {
  ui.input().SetScreen(540, 960);  // half the reference resolution
  sky::SceneObject& button = Target("Button", {500, 500}, {100, 100});
  EXPECT_EQ(button.GetComponent<sky::RectTransform>()->ScreenRect(),
            (sky::Rect{{225, 225}, {50, 50}}));
  // Inside the scaled square, which covers 225..275 on both axes. In canvas units the point is
  // (460, 540), within the element's 450..550.
  ui.MouseDown({230, 270});
  ui.MouseUp({230, 270});
  ui.MouseDown({500, 500});  // where the element would be unscaled: nothing there
  ui.MouseUp({500, 500});
  EXPECT_EQ(g_log, (Log{"Button down", "Button up", "Button click"}));
}

TEST_F(EventSystemTest, HigherSortOrderCanvasIsOnTopWhateverTheSceneOrder) {
  sky::SceneObject& top = ui.engine.CreateObject("TopCanvas");
  top.SetSiblingIndex(0);  // first in scene order
  top.AddComponent<sky::Canvas>()->sortOrder = 5;
  Target("Low", {500, 500}, {100, 100});
  Target("High", {500, 500}, {100, 100}, &top);
  // Both squares cover this point, and High's canvas comes first in the scene, so only the sort
  // order can put it on top. The raycast is asked for directly, without a pointer event.
  EXPECT_EQ(ui.engine.System<sky::EventSystem>().Raycast({500, 500})->Name(), "High");
}

TEST_F(EventSystemTest, ChildGraphicPassesEventsToTheNearestHandlerAbove) {
  sky::SceneObject& button = Target("Button", {500, 500}, {200, 100});
  // The icon lies over the button's centre and is what the pointer hits. Press and release both
  // resolve to Button, so the click counts as one on the same target.
  ui.ImageElement("Icon", {500, 500}, {50, 50}, &button);  // no handler of its own
  ui.MouseDown({500, 500});
  ui.MouseUp({500, 500});
  EXPECT_EQ(g_log, (Log{"Button down", "Button up", "Button click"}));
}

TEST_F(EventSystemTest, ReleaseOutsideThePressedTargetGivesUpButNoClick) {
  Target("A", {200, 200}, {100, 100});
  Target("B", {800, 800}, {100, 100});
  ui.MouseDown({200, 200});
  ui.MouseMove({800, 800});
  ui.MouseUp({800, 800});
  // The up goes to the pressed object; B, under the release, gets nothing.
  EXPECT_EQ(g_log, (Log{"A down", "A begin-drag", "A drag", "A up", "A end-drag"}));

  // Leaving and coming back before the release still clicks.
  g_log.clear();
  ui.MouseDown({200, 200});
  // (500, 500) is outside A, which covers 150..250. What matters for the click is where the
  // release happens, not the path in between.
  ui.MouseMove({500, 500});
  ui.MouseMove({200, 200});
  ui.MouseUp({200, 200});
  EXPECT_EQ(g_log.back(), "A end-drag");
  EXPECT_NE(std::find(g_log.begin(), g_log.end(), "A click"), g_log.end());
}

TEST_F(EventSystemTest, DragStartsOnlyPastTheThreshold) {
  Target("Pad", {500, 500}, {400, 400});
  auto& events = ui.engine.System<sky::EventSystem>();
  ASSERT_EQ(events.dragThreshold, 10);
  ui.MouseDown({500, 500});
  // sqrt(36 + 36) = 8.49, still below the threshold of 10. The distance is measured from the
  // press, so the next position, 10 px away, is enough: reaching the threshold counts.
  ui.MouseMove({506, 506});  // 8.5 px from the press
  EXPECT_EQ(g_log, (Log{"Pad down"}));
  ui.MouseMove({510, 500});  // exactly 10 px
  EXPECT_EQ(g_log, (Log{"Pad down", "Pad begin-drag", "Pad drag"}));
  ui.MouseMove({510, 500});  // no movement, no drag
  ui.MouseMove({530, 500});
  ui.MouseUp({530, 500});
  // Only two drags are logged, as the repeated position adds none. The release is still over Pad,
  // so a click is sent although a drag took place, and end-drag comes last.
  EXPECT_EQ(g_log, (Log{"Pad down", "Pad begin-drag", "Pad drag", "Pad drag", "Pad up", "Pad click",
                        "Pad end-drag"}));
  EXPECT_FALSE(events.Pointer(sky::Input::kMousePointer)->dragging);
}

TEST_F(EventSystemTest, PressAndReleaseWithinOneFrameStillClick) {
  Target("Quick", {500, 500}, {100, 100});
  // Both samples wait for the same frame. Comparing only the button's state at the start and end
  // of the frame would miss this press, so the samples have to be handled one by one.
  ui.input().FeedMouseButton(true, {500, 500});
  ui.input().FeedMouseButton(false, {500, 500});
  ui.engine.RunFrame(0.016f);
  EXPECT_EQ(g_log, (Log{"Quick down", "Quick up", "Quick click"}));
}

TEST_F(EventSystemTest, SecondFingerPressesItsOwnTarget) {
  Target("Gas", {200, 200}, {200, 200});
  Target("Chute", {800, 200}, {200, 200});
  ui.Touch(0, Kind::Down, {200, 200});
  ui.Touch(1, Kind::Down, {800, 200});
  ui.Touch(1, Kind::Up, {800, 200});
  EXPECT_EQ(g_log, (Log{"Gas down", "Chute down", "Chute up", "Chute click"}));
  // The first finger is still held and its drag is its own.
  ui.Touch(0, Kind::Move, {200, 260});
  ui.Touch(0, Kind::Up, {200, 260});
  EXPECT_EQ(g_log, (Log{"Gas down", "Chute down", "Chute up", "Chute click", "Gas begin-drag",
                        "Gas drag", "Gas up", "Gas click", "Gas end-drag"}));
  EXPECT_EQ(ui.input().TouchCount(), 0u);
}

TEST_F(EventSystemTest, DestroyingThePressedTargetMidPressIsSafe) {
  sky::SceneObject& doomed = Target("Doomed", {500, 500}, {100, 100});
  ui.MouseDown({500, 500});
  // The press is still open when its target goes away. The later move and release have no object
  // to notify, so neither up nor end-drag is logged.
  ui.engine.Destroy(doomed);
  ui.engine.RunFrame(0.016f);
  ui.MouseMove({600, 600});
  ui.MouseUp({600, 600});
  EXPECT_EQ(g_log, (Log{"Doomed down"}));
}

// Destroys its object at once from whichever notification it is told to.
struct SelfDestroyer : Recorder {
  std::string on;
  void Maybe(const char* what) {
    // The note has to come first, because it reads the name of the object that the next line
    // destroys.
    Note(what);
    // This component goes with its object, so nothing may use its members after this call. The
    // comparison is by text, since `on` is a std::string.
    if (on == what) Object().Owner().DestroyImmediate(Object());
  }
  void OnPointerDown(const PointerEvent&) override { Maybe("down"); }
  void OnPointerUp(const PointerEvent&) override { Maybe("up"); }
  void OnBeginDrag(const PointerEvent&) override { Maybe("begin-drag"); }
};

TEST_F(EventSystemTest, HandlersDestroyingTheirObjectAtOnceEndTheSequenceSafely) {
  for (const char* on : {"down", "up", "begin-drag"}) {
    g_log.clear();
    sky::SceneObject& o = ui.ImageElement("Self", {500, 500}, {100, 100});
    o.AddComponent<SelfDestroyer>()->on = on;
    ui.MouseDown({500, 500});
    // 20 px is enough to start a drag, and (500, 520) is still inside the square, so without the
    // destruction a click would follow the release.
    ui.MouseMove({500, 520});
    ui.MouseUp({500, 520});
    // The notification that destroyed the object must be the last one: after "up" no click or
    // end-drag follows, and after "begin-drag" no drag.
    EXPECT_EQ(g_log.back(), std::string("Self ") + on);
    // Each round creates another object with the same name, so a leftover would also be found here
    // in later rounds.
    EXPECT_EQ(ui.engine.FindByPath("Canvas/Self"), nullptr);
  }
}

TEST(Input, PrimaryPointerIsTheFirstFingerElseTheMouseAndKeysHaveEdges) {
  sky::Engine engine;
  sky::Input& input = engine.System<sky::Input>();
  input.FeedMouseMove({10, 20});
  input.FeedKey(sky::Key::Space, true);
  engine.RunFrame(0.016f);
  EXPECT_EQ(input.PointerPosition(), Vec2(10, 20));
  EXPECT_FALSE(input.IsPointerDown());
  // Pressed is true for the one frame of the change, held for as long as the key stays down. The
  // next frame tells them apart.
  EXPECT_TRUE(input.WasKeyPressed(sky::Key::Space));
  EXPECT_TRUE(input.IsKeyHeld(sky::Key::Space));

  input.FeedTouch(3, Kind::Down, {100, 100});
  input.FeedTouch(1, Kind::Down, {200, 200});
  engine.RunFrame(0.016f);
  EXPECT_FALSE(input.WasKeyPressed(sky::Key::Space));  // only in the frame it went down
  EXPECT_TRUE(input.IsKeyHeld(sky::Key::Space));
  EXPECT_EQ(input.PointerPosition(), Vec2(100, 100));  // finger 3 went down first
  EXPECT_TRUE(input.IsPointerDown());

  input.FeedTouch(3, Kind::Up, {100, 100});
  input.FeedKey(sky::Key::Space, false);
  engine.RunFrame(0.016f);
  // With finger 3 lifted, finger 1 becomes the primary pointer. The order of touching down
  // decides, not the finger's number.
  EXPECT_EQ(input.PointerPosition(), Vec2(200, 200));
  EXPECT_TRUE(input.WasKeyReleased(sky::Key::Space));

  // Window coordinates from the top-left flip to the bottom-left origin.
  input.SetScreen(1080, 1920);
  // Only y flips: 1920 - 20 = 1900.
  EXPECT_EQ(input.ScreenFromWindow({5, 20}), Vec2(5, 1900));
  EXPECT_EQ(sky::KeyFromName("W"), sky::Key::W);
  EXPECT_EQ(sky::KeyFromName("Up"), sky::Key::Up);
  EXPECT_EQ(sky::KeyFromName("Nope"), sky::Key::Unknown);
  // Each axis name must lead back to the same value. Count is the end of the range and also the
  // answer for a name that matches nothing, such as LeftZ below, so callers have to check for it
  // before using the result as an index.
  for (int i = 0; i < int(sky::GamepadAxis::Count); ++i)
    EXPECT_EQ(sky::GamepadAxisFromName(sky::GamepadAxisName(sky::GamepadAxis(i))),
              sky::GamepadAxis(i));
  for (int i = 0; i < int(sky::GamepadButton::Count); ++i)
    EXPECT_EQ(sky::GamepadButtonFromName(sky::GamepadButtonName(sky::GamepadButton(i))),
              sky::GamepadButton(i));
  EXPECT_EQ(sky::GamepadAxisFromName("LeftZ"), sky::GamepadAxis::Count);
  EXPECT_EQ(sky::GamepadButtonFromName(""), sky::GamepadButton::Count);
}

}  // namespace
