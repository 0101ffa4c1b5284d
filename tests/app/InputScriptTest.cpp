/*
 * Runs small text scripts of timed input through a headless UI scene and compares what arrives
 * with what the lines asked for. A script is parsed, its targets are checked against the scene,
 * and it is then moved into the player system, which acts as the engine runs frames. Results are
 * read from probe components, from the input state and from the player's failure text. Frames
 * count from 1 and, at the usual step of 0.1, frame N starts at game time (N - 1) * 0.1. Other
 * tests pin the parser's exact error messages and the round trip through the recorder.
 */
#include <gtest/gtest.h>

#include "app/ControlKeys.h"
#include "app/InputRecorder.h"
#include "app/InputScript.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "tests/engine/ui/UiTestScene.h"

namespace skyramp {
namespace {

// Records the pointer notifications its UI object receives, with the frame they came in.
struct PressProbe : sky::Component, sky::PointerDownHandler, sky::PointerUpHandler {
  // Entries read "down@2" or "up@7", in order of arrival, so one vector comparison checks the
  // kind, the frame and the absence of extra notifications.
  std::vector<std::string> seen;
  void OnPointerDown(const sky::PointerEvent&) override { Note("down"); }
  void OnPointerUp(const sky::PointerEvent&) override { Note("up"); }
  // Pointer notifications arrive at frame start, before the frame count moves on.
  void Note(const char* what) {
    seen.push_back(std::string(what) + "@" +
                   std::to_string(Object().Owner().Time().frameCount + 1));
  }
};

struct ClickCounter : sky::Component {
  int clicks = 0;
  void OnCreate() override {
    // The button is looked up on the same object and used directly, so a Button has to be there
    // before this runs. The callback captures this, which ties its use to the life of the
    // component.
    Object().GetComponent<sky::Button>()->OnClick.Add([this] { ++clicks; });
  }
};

// A canvas with a clickable "Play", a probed "Gas" and an "Inner" hidden under an inactive panel.
// The two pointers refer to components that live on the scene's objects, so they must not be used
// once the scene or those objects are gone.
struct ScriptScene : uitest::UiScene {
  ScriptScene() {
    auto& play = ImageElement("Play", {540, 300}, {300, 120});
    // Button goes on before ClickCounter, whose OnCreate fetches it.
    play.AddComponent<sky::Button>();
    clicks = play.AddComponent<ClickCounter>();
    auto& gas = ImageElement("Gas", {900, 300}, {200, 200});
    probe = gas.AddComponent<PressProbe>();
    auto& panel = Element("Panel", {540, 1500}, {400, 400});
    ImageElement("Inner", {540, 1500}, {100, 100}, &panel).AddComponent<PressProbe>();
    panel.SetActive(false);  // targets may be inactive when the script is checked
  }
  ClickCounter* clicks;
  PressProbe* probe;

  // Takes a script through the whole path: parse, target check, start, run. A failed ASSERT
  // returns from this helper alone, so the calling test goes on to its own expectations with no
  // frames run. No ControlKeys are given to the player here, so key lines change the input's key
  // state without pressing a bound control.
  void Play(const std::string& text, int frames, float dt = 0.1f) {
    auto script = InputScript::Parse(text, "test.script");
    ASSERT_TRUE(script) << script.Error().message;
    auto checked = script->CheckTargets(engine);
    ASSERT_TRUE(checked) << checked.Error().message;
    engine.System<InputScriptPlayer>().Start(std::move(*script));
    engine.RunFrames(frames, dt);
  }
};

TEST(InputScriptTest, ClickByNameGivesExactlyOneClick) {
  ScriptScene scene;
  // The click falls in frame 2 of 5, so the remaining three frames would show a second, unwanted
  // click.
  scene.Play("# start the game\nframe 2 click Play\n", 5);
  EXPECT_EQ(scene.clicks->clicks, 1);
}

TEST(InputScriptTest, HeldPressIsDownAtOnceAndUpAtRelease) {
  ScriptScene scene;
  // Frame 2 starts at game time 0.1; the hold ends at 0.6, which the frame-7 start has reached.
  scene.Play("frame 2 hold 0.5 Gas\nframe 9 press Canvas/Gas\ntime 1.05 release Gas\n", 12);
  // Time 1.05 lies between the starts of frame 11 (1.0) and frame 12 (1.1), so the release comes
  // at frame 12, the first to start at or after it. The press names the object by path and the
  // release by plain name, and both must mean the same hold.
  EXPECT_EQ(scene.probe->seen, (std::vector<std::string>{"down@2", "up@7", "down@9", "up@12"}));
  EXPECT_TRUE(scene.engine.System<InputScriptPlayer>().Finished());
}

TEST(InputScriptTest, PointerAtCanvasCoordinatesAxesAndKeys) {
  ScriptScene scene;
  scene.input().SetScreen(540, 960);  // canvas scale 0.5: canvas (900, 300) is pixel (450, 150)
  auto& stick = scene.ImageElement("Stick", {540, 800}, {300, 300});
  auto* joystick = stick.AddComponent<sky::Joystick>();
  scene.Play(
      "frame 1 pointer down 900 300\n"
      "frame 2 pointer move 905 300\n"
      "frame 3 pointer up 905 300\n"
      "frame 4 axes 1 -0.5\n"
      "frame 5 key down Space\n",
      5);
  // Space at frame 5 adds no entry because this run has no control bindings; the next test passes
  // them and gets a press.
  EXPECT_EQ(scene.probe->seen, (std::vector<std::string>{"down@1", "up@3"}));
  // Canvas x 905 times the scale 0.5 is pixel 452.5, so the fraction must survive the conversion.
  // The position stays where the pointer was last seen after it is released.
  EXPECT_EQ(scene.input().MousePosition(), sky::Vec2(452.5f, 150));
  // The axes (1, -0.5) have length sqrt(1.25), about 1.118, and 1 / 1.118 is 0.894.
  EXPECT_NEAR(joystick->Horizontal(), 0.894f, 1e-3f);  // the stick vector is normalised
  EXPECT_TRUE(scene.input().IsKeyHeld(sky::Key::Space));
}

TEST(InputScriptTest, KeyThroughControlBindingsPressesTheControl) {
  ScriptScene scene;
  ControlKeys keys;  // Space holds "Gas"
  auto script = InputScript::Parse("frame 1 key down Space\nframe 3 key up Space\n", "k");
  ASSERT_TRUE(script) << script.Error().message;
  // The bindings are passed by address and outlive the frames run below. With them a key line acts
  // on the bound control: the probe on "Gas" sees down and up although the script never names it.
  scene.engine.System<InputScriptPlayer>().Start(std::move(*script), &keys);
  scene.engine.RunFrames(4, 0.1f);
  EXPECT_EQ(scene.probe->seen, (std::vector<std::string>{"down@1", "up@3"}));
}

TEST(InputScriptTest, MalformedLinesFailWithTheirLineNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"frame 1 click Play\nframe x click Play",
       "s:2: 'x' is not a frame number (1 is the first frame)"},
      {"frame 0 click Play", "s:1: '0' is not a frame number (1 is the first frame)"},
      {"\n\ntime -1 click Play", "s:3: '-1' is not a time in seconds (0 or more)"},
      {"at 5 click Play", "s:1: a line starts with 'frame N' or 'time T', not 'at'"},
      {"# fine\nframe 2 tap Play", "s:2: unknown action 'tap'"},
      {"frame 2", "s:1: an action is missing after 'frame 2'"},
      {"frame 2 click", "s:1: 'click' needs a UI object name or path"},
      {"frame 2 hold Gas", "s:1: 'hold' needs a duration in seconds, then a UI object"},
      {"frame 2 pointer tap 1 2", "s:1: 'pointer' is followed by down, move or up, not 'tap'"},
      {"frame 2 pointer down 1", "s:1: 'pointer down' needs two canvas coordinates"},
      {"frame 2 pointer down 1 2 3", "s:1: 'pointer down' needs two canvas coordinates"},
      {"frame 2 axes 1.5 0", "s:1: joystick axes are in -1..1"},
      // Numbers must be finite and fit the value they set.
      {"frame 2 hold 1e39 Gas", "s:1: 'hold' needs a duration in seconds, then a UI object"},
      {"frame 2 hold nan Gas", "s:1: 'hold' needs a duration in seconds, then a UI object"},
      {"frame 2 pointer down 1e30 5", "s:1: canvas coordinates are in -1000000..1000000"},
      {"frame 2 pointer move 5 -1e39", "s:1: 'pointer move' needs two canvas coordinates"},
      {"frame 2 pointer up inf 5", "s:1: 'pointer up' needs two canvas coordinates"},
      {"frame 2 axes nan 0", "s:1: 'axes' needs two values in -1..1"},
      {"time inf quit", "s:1: 'inf' is not a time in seconds (0 or more)"},
      {"time 1e400 quit", "s:1: '1e400' is not a time in seconds (0 or more)"},
      {"frame 18446744073709551616 quit",
       "s:1: '18446744073709551616' is not a frame number (1 is the first frame)"},
      {"frame 2 key down Spacebar", "s:1: unknown key 'Spacebar'"},
      {"frame 2 key hold Space", "s:1: 'key' is followed by down, up or tap, not 'hold'"},
      {"frame 2 quit now", "s:1: unexpected 'now' after 'quit'"},
      {"seed -1", "s:1: 'seed' needs one whole number in 0..4294967295"},
      {"seed 4294967296", "s:1: 'seed' needs one whole number in 0..4294967295"},
      {"screen 540 960",
       "s:1: 'screen' needs a width and height in pixels (1..16384) and a density (0: unknown)"},
      {"screen 0 960 160",
       "s:1: 'screen' needs a width and height in pixels (1..16384) and a density (0: unknown)"},
      {"screen 540 960 -1",
       "s:1: 'screen' needs a width and height in pixels (1..16384) and a density (0: unknown)"},
      {"dt -0.1", "s:1: 'dt' needs a frame time in 0..10 seconds, then optionally xCOUNT"},
      {"dt nan", "s:1: 'dt' needs a frame time in 0..10 seconds, then optionally xCOUNT"},
      {"dt 0.01 x0", "s:1: 'dt' needs a frame time in 0..10 seconds, then optionally xCOUNT"},
      {"dt 0.01 5", "s:1: 'dt' needs a frame time in 0..10 seconds, then optionally xCOUNT"},
      {"dt 0.01 x200000000",
       "s:1: 'dt' needs a frame time in 0..10 seconds, then optionally xCOUNT"},
      // Refused before any memory is taken for the frames.
      {"dt 0.01 x100000000\ndt 0.01", "s:2: the 'dt' lines give more than 100000000 frames"},
      // The lines of a window's devices.
      {"frame 2 mouse drag 1 2", "s:1: 'mouse' is followed by down, move or up, not 'drag'"},
      {"frame 2 mouse down 1", "s:1: 'mouse down' needs two screen coordinates"},
      {"frame 2 mouse up 1 2e7", "s:1: screen coordinates are in -1000000..1000000"},
      {"frame 2 touch down 1 2",
       "s:1: 'touch down' needs a finger (0..999) and two screen coordinates"},
      {"frame 2 touch move 1000 1 2",
       "s:1: 'touch move' needs a finger (0..999) and two screen coordinates"},
      {"frame 2 touch up -1 1 2",
       "s:1: 'touch up' needs a finger (0..999) and two screen coordinates"},
      {"frame 2 touch down 0 nan 2",
       "s:1: 'touch down' needs a finger (0..999) and two screen coordinates"},
      {"frame 2 touch tap 0 1 2", "s:1: 'touch' is followed by down, move or up, not 'tap'"},
      {"frame 2 pad press South",
       "s:1: 'pad' is followed by down, up, axis, connect or disconnect, not 'press'"},
      {"frame 2 pad down A", "s:1: unknown pad button 'A'"},
      {"frame 2 pad up South now", "s:1: unexpected 'now' after the pad button"},
      {"frame 2 pad axis LeftZ 0", "s:1: unknown pad axis 'LeftZ'"},
      {"frame 2 pad axis LeftX 1.5", "s:1: 'pad axis LeftX' needs one value in -1..1"},
      {"frame 2 pad axis LeftX", "s:1: 'pad axis LeftX' needs one value in -1..1"},
      {"frame 2 pad axis LeftX 0 0", "s:1: 'pad axis LeftX' needs one value in -1..1"},
      {"frame 2 pad connect 1", "s:1: unexpected '1' after 'pad connect'"},
      {"frame 2 focus away", "s:1: 'focus' is followed by lost or gained, not 'away'"},
      {"frame 2 focus lost now", "s:1: unexpected 'now' after 'focus lost'"},
      {"frame 2 resize 0 600 96",
       "s:1: 'resize' needs a width and height in pixels (1..16384) and a density (0: unknown)"},
      {"frame 2 resize 800 600",
       "s:1: 'resize' needs a width and height in pixels (1..16384) and a density (0: unknown)"},
      // What the line held is shown escaped, never as bytes a terminal obeys.
      {"frame 2 key down \x1b[2J\a", "s:1: unknown key '\\x1b[2J\\x07'"},
      {"frame 2 quit a\rb\a", "s:1: unexpected 'a\\rb\\x07' after 'quit'"},
      {"frame 0x10 quit", "s:1: '0x10' is not a frame number (1 is the first frame)"},
  };
  for (const Case& c : cases) {
    auto script = InputScript::Parse(c.text, "s");
    // Error() is read only after the parse is known to have failed. A text that parses ends the
    // loop here, whereas a wrong message is reported and the loop goes on.
    ASSERT_FALSE(script) << c.text;
    EXPECT_EQ(script.Error().message, c.error);
  }
}

TEST(InputScriptTest, NumbersAreDecimalAndLongTextIsCutInErrors) {
  // Leading zeros do not switch to octal: 010 has to be 10, not 8.
  auto script = InputScript::Parse("seed 010\nframe 010 quit\ntime 007.5 quit\n", "s");
  ASSERT_TRUE(script) << script.Error().message;
  EXPECT_EQ(script->seed, 10u);
  EXPECT_EQ(script->actions[0].frame, 10u);
  EXPECT_EQ(script->actions[1].time, 7.5);

  const std::string huge(10 * 1024 * 1024, 'G');
  auto refused = InputScript::Parse("frame 2 key down " + huge + "\n", "s");
  ASSERT_FALSE(refused);
  // The message keeps the first 200 characters and states the full length, 10 * 1024 * 1024 =
  // 10485760 bytes, so a huge token cannot flood the output.
  EXPECT_EQ(refused.Error().message,
            "s:1: unknown key '" + std::string(200, 'G') + "...' (10485760 bytes)");
}

// The lines a window run records, played back: each reaches the input as the device fed it, and
// a recording of the replay writes it back word for word.
TEST(InputScriptTest, DeviceLinesFeedTheInputAndRecordAsWritten) {
  ScriptScene scene;
  scene.input().SetScreen(540, 960);
  ControlKeys keys;  // the pad's South holds "Gas", as Space does
  const std::string lines =
      "frame 1 mouse down 270.5 150\n"
      "frame 1 touch down 3 50 400\n"
      "frame 2 mouse move 280 151.25\n"
      "frame 2 touch move 3 51 400\n"
      "frame 2 pad connect\n"
      "frame 3 mouse up 280 151.25\n"
      "frame 3 touch up 3 51 400\n"
      "frame 3 pad down South\n"
      "frame 3 pad axis LeftX -0.25\n"
      "frame 3 pad axis RightTrigger 1\n"
      "frame 3 key down W\n"
      "frame 4 pad up South\n"
      "frame 5 resize 1080 1920 320\n"
      "frame 6 focus lost\n"
      "frame 7 focus gained\n"
      "frame 8 pad disconnect\n";
  auto script = InputScript::Parse(lines, "d");
  ASSERT_TRUE(script) << script.Error().message;
  auto& recorder = scene.engine.System<InputRecorder>();
  // Recording begins before the player starts and before any frame runs, so the lines of frame 1
  // are captured too.
  recorder.Begin(1, {540, 960, 0});
  auto& player = scene.engine.System<InputScriptPlayer>();
  player.Start(std::move(*script), &keys);
  sky::Input& input = scene.input();
  auto& platform = scene.engine.System<sky::PlatformSystem>();

  // Frames 1 and 2: the mouse and finger 3 are still down and have moved to their second
  // positions. The runs below step through the script in the same way, stopping where the state is
  // worth checking.
  scene.engine.RunFrames(2, 0.1f);
  EXPECT_TRUE(input.IsMouseDown());
  EXPECT_EQ(input.MousePosition(), sky::Vec2(280, 151.25f));
  EXPECT_EQ(input.TouchPosition(3), sky::Vec2(51, 400));
  EXPECT_TRUE(input.IsGamepadConnected());

  scene.engine.RunFrame(0.1f);
  EXPECT_FALSE(input.IsMouseDown());
  // At scale 0.5 the press is at canvas (541, 300) and the release at (560, 302.5). Both land on
  // "Play", which is what makes a click of them.
  EXPECT_EQ(scene.clicks->clicks, 1);  // pixel (270.5, 150) is inside "Play"
  // A lifted finger has no position, so the result converts to false.
  EXPECT_FALSE(input.TouchPosition(3));
  EXPECT_TRUE(input.IsGamepadButtonHeld(sky::GamepadButton::South));
  EXPECT_EQ(input.GamepadAxisValue(sky::GamepadAxis::LeftX), -0.25f);
  EXPECT_EQ(input.GamepadAxisValue(sky::GamepadAxis::RightTrigger), 1.0f);
  EXPECT_TRUE(input.IsKeyHeld(sky::Key::W));
  scene.engine.RunFrames(2, 0.1f);
  EXPECT_FALSE(input.IsGamepadButtonHeld(sky::GamepadButton::South));
  EXPECT_EQ(input.ScreenWidth(), 1080);
  EXPECT_EQ(input.ScreenDpi(), 320.0f);

  scene.engine.RunFrame(0.1f);  // focus lost: nothing stays held
  EXPECT_FALSE(platform.Focused());
  // The script has no "key up W" and no line returning LeftX to 0; losing focus alone must clear
  // both.
  EXPECT_FALSE(input.IsKeyHeld(sky::Key::W));
  EXPECT_EQ(input.GamepadAxisValue(sky::GamepadAxis::LeftX), 0.0f);
  scene.engine.RunFrames(2, 0.1f);
  EXPECT_TRUE(platform.Focused());
  EXPECT_FALSE(input.IsGamepadConnected());
  EXPECT_TRUE(player.Failure().empty()) << player.Failure();
  // Down on the pad's South, up on its release: the bound control was pressed like a finger.
  EXPECT_EQ(scene.probe->seen, (std::vector<std::string>{"down@3", "up@4"}));

  const std::string text = recorder.Text();
  // The script must appear as one unbroken stretch, which fixes the order of the lines and the
  // spelling of numbers such as 151.25. It also means the releases forced by the lost focus add no
  // lines of their own in between. A search is used instead of equality so that the recording may
  // hold other text around it.
  EXPECT_NE(text.find(lines), std::string::npos) << text;
}

TEST(InputScriptTest, RecordingLinesGiveSeedScreenAndFrameTimes) {
  auto script =
      InputScript::Parse("seed 7\nscreen 720 1280 320\ndt 0.02 x3\ndt 0.5\nframe 2 quit\n", "s");
  ASSERT_TRUE(script) << script.Error().message;
  EXPECT_EQ(script->seed, 7u);
  ASSERT_TRUE(script->screen);
  EXPECT_EQ(script->screen->width, 720);
  EXPECT_EQ(script->screen->height, 1280);
  EXPECT_EQ(script->screen->dpi, 320.0f);
  // A count repeats the frame time, so "dt 0.02 x3" and "dt 0.5" give four entries. Seed, screen
  // and dt lines are kept apart from the actions, which leaves just the quit in the list below.
  EXPECT_EQ(script->frameTimes, (std::vector<float>{0.02f, 0.02f, 0.02f, 0.5f}));
  EXPECT_EQ(script->actions.size(), 1u);
}

TEST(InputScriptTest, UnknownOrNonUiObjectsFailTheCheck) {
  ScriptScene scene;
  // An object created directly on the engine, outside the canvas: its name is found, yet it cannot
  // be a pointer target.
  scene.engine.CreateObject("World");
  struct Case {
    const char* text;
    const char* error;  // empty: the check passes
  };
  const Case cases[] = {
      {"frame 1 click Play\nframe 3 click \"Tap To Start\"",
       "s:2: no object 'Tap To Start' in scene ''"},
      {"frame 1 press World", "s:1: 'World' is not a UI element on a canvas"},
      {"frame 1 press Canvas/Missing", "s:1: no object 'Canvas/Missing' in scene ''"},
      {"frame 1 click Inner\nframe 1 click Canvas/Panel/Inner", ""},  // inactive ones count
  };
  for (const Case& c : cases) {
    auto script = InputScript::Parse(c.text, "s");
    ASSERT_TRUE(script) << script.Error().message;
    auto checked = script->CheckTargets(scene.engine);
    EXPECT_EQ(bool(checked), std::string(c.error).empty()) << c.text;
    // The message is compared only when a failure was both expected and received; a mismatch
    // between the two is already reported by the line above.
    if (*c.error && !checked) {
      EXPECT_EQ(checked.Error().message, c.error);
    }
  }
  // The name refused in the first case passes once such an element exists, so the check goes by
  // the scene as it is when called. The quotes keep a name with spaces together as one target.
  scene.ImageElement("Tap To Start", {540, 960}, {100, 100});
  EXPECT_TRUE(
      InputScript::Parse("frame 1 click \"Tap To Start\"", "s")->CheckTargets(scene.engine));
}

TEST(InputScriptTest, AnActionTheSceneCannotTakeWhenDueStopsTheRunWithItsLine) {
  struct Case {
    const char* text;
    const char* failure;  // empty: every action is taken
  };
  const Case cases[] = {
      {"frame 2 click Play\nframe 3 click Gas", ""},
      {"frame 1 click Gas\nframe 2 click Gone", "s:2: no UI object 'Gone' to press now"},
      {"frame 2 press Inner", "s:1: 'Inner' is not shown at this frame"},
      {"frame 2 hold 1 Covered",
       "s:1: 'Covered' cannot be pressed at this frame (nothing of it "
       "takes a press at its centre)"},
      {"frame 2 release Gas", "s:1: 'Gas' is not held"},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh scene, since a failed run leaves a quit request behind and "Gone" is
    // destroyed along the way.
    ScriptScene scene;
    scene.ImageElement("Gone", {100, 100}, {50, 50});
    scene.ImageElement("Covered", {540, 1000}, {100, 100});
    scene.ImageElement("Cover", {540, 1000}, {300, 300});  // drawn later: on top
    auto script = InputScript::Parse(c.text, "s");
    // The check passes for all these scripts because it asks whether the targets exist. Whether
    // they can take the action is decided when it falls due.
    ASSERT_TRUE(script && script->CheckTargets(scene.engine)) << c.text;
    scene.engine.System<InputScriptPlayer>().Start(std::move(*script));
    scene.engine.RunFrame(0.1f);
    // Destroyed between frames 1 and 2, so "Gone" was there for the check but is absent when its
    // click is due. The three frames that follow reach frame 4, past the last action in the table.
    scene.engine.DestroyImmediate(*scene.engine.FindObject("Gone"));
    scene.engine.RunFrames(3, 0.1f);
    EXPECT_EQ(scene.engine.System<InputScriptPlayer>().Failure(), c.failure) << c.text;
    // A failure requests quit, and a script that merely runs out of actions does not.
    EXPECT_EQ(scene.engine.QuitRequested(), *c.failure != 0) << c.text;
  }
}

}  // namespace
}  // namespace skyramp
