// SDL events as the window run receives them, pushed into SDL's queue on the offscreen driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/ControlKeys.h"
#include "app/InputRecorder.h"
#include "app/InputScript.h"
#include "app/SdlPlatform.h"
#include "engine/core/Engine.h"
#include "engine/platform/Haptics.h"
#include "engine/render/GlWindow.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"

namespace skyramp {
namespace {

// Joins an engine, a hidden window and the platform layer under test. A test pushes SDL events,
// lets Pump() take them from the queue and then runs a frame, after which the engine's input shows
// them. `platform_` is declared last because it is built from the other three members and has to
// be destroyed before them.
class SdlPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads the driver's name when its video part starts, so this has to come before the
    // window is created.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    sky::WindowOptions options;
    options.width = 200;
    options.height = 400;
    options.hidden = true;
    auto window = sky::GlWindow::Create(options);
    // A skip in SetUp also keeps the test body from running, so no test meets the null `window_`
    // and `platform_`.
    if (!window) GTEST_SKIP() << "no window can be created here: " << window.Error().message;
    window_ = std::move(*window);
    platform_ = std::make_unique<SdlPlatform>(engine_, *window_, keys_);
  }
  // Takes the event by value to stamp it, and SDL's queue keeps a copy of its own, so a caller may
  // reuse its variable at once.
  void Push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&e);
  }
  void Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = window_->Id();
    Push(e);
  }
  sky::Engine engine_;
  ControlKeys keys_;
  std::unique_ptr<sky::GlWindow> window_;
  std::unique_ptr<SdlPlatform> platform_;
};

TEST_F(SdlPlatformTest, PointerKeyAndPadEventsReachTheInput) {
  sky::Input& input = engine_.System<sky::Input>();
  // The input knows the window's size before any pump or frame has run.
  EXPECT_EQ(input.ScreenWidth(), 200);
  EXPECT_EQ(input.ScreenHeight(), 400);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 20;
  e.button.y = 100;  // from the top: 300 from the bottom
  Push(e);
  e = {};
  e.type = SDL_FINGERDOWN;
  // A large id, to show that SDL's own finger numbers do not reach the game.
  e.tfinger.fingerId = 987654;
  // Finger positions are fractions of the window, with y counted from the top: 0.5 * 200 = 100 and
  // 400 - 0.25 * 400 = 300.
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  Push(e);
  e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_w;
  Push(e);
  e = {};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  // SDL's y axis is negative upwards and the game's is positive, so the sign turns: -32767 arrives
  // as 1.0.
  e.caxis.value = -32767;  // stick pushed up
  Push(e);
  // Both calls are needed: Pump() collects the events and the frame after it hands them to the
  // input.
  platform_->Pump();
  engine_.RunFrame(0.016f);

  EXPECT_TRUE(input.IsMouseDown());
  EXPECT_EQ(input.MousePosition(), sky::Vec2(20, 300));
  ASSERT_EQ(input.TouchCount(), 1u);
  EXPECT_EQ(input.Touches()[0].fingerId, 0) << "fingers are numbered from 0";
  EXPECT_EQ(input.Touches()[0].position, sky::Vec2(100, 300));
  EXPECT_TRUE(input.IsKeyHeld(sky::Key::W));
  EXPECT_FLOAT_EQ(input.GamepadAxisValue(sky::GamepadAxis::LeftY), 1.0f);
}

// The recording holds what the input took, in screen pixels: a hover is fed but not recorded; a
// stick is fed once a pump, and only past its small step.
TEST_F(SdlPlatformTest, DeviceEventsAreRecordedAsTheInputTookThem) {
  platform_->Pump();  // whatever the window itself queued
  auto& recorder = engine_.System<InputRecorder>();
  // Begins after the pump above, so that the window's own first events stay out of the recording.
  recorder.Begin(0, {200, 400, 0});
  auto mouse = [&](Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x, e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y;
    }
    Push(e);
  };
  auto finger = [&](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 55;
    e.tfinger.x = 0.5f, e.tfinger.y = 0.25f;
    Push(e);
  };
  auto stick = [&](Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = value;
    Push(e);
  };
  // One pump and one frame at a time. The frame numbers in `expected` therefore count the calls of
  // this lambda.
  auto frame = [&] {
    platform_->Pump();
    engine_.RunFrame(0.016f);
  };
  mouse(SDL_MOUSEMOTION, 5, 5);  // hovering
  mouse(SDL_MOUSEBUTTONDOWN, 20, 100);
  // The same kind of event as the hover above, but the button is down now, so it has to appear in
  // the recording as a move.
  mouse(SDL_MOUSEMOTION, 30, 100);
  finger(SDL_FINGERDOWN);
  stick(10000);
  stick(10100);  // the same pump: only this one is fed
  frame();
  mouse(SDL_MOUSEBUTTONUP, 30, 100);
  mouse(SDL_MOUSEMOTION, 40, 100);  // hovering again
  finger(SDL_FINGERUP);
  // (10200 - 10100) / 32767 is about 0.003, too small a step to pass on. The axis keeps 10100 /
  // 32767, as the check below shows.
  stick(10200);  // 0.003 from the value fed: noise
  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  Push(pad);
  frame();
  sky::Input& input = engine_.System<sky::Input>();
  EXPECT_EQ(input.GamepadAxisValue(sky::GamepadAxis::LeftX), 10100 / 32767.0f);
  stick(0);
  frame();
  // The move and the loss of focus fall into one pump. The recording must hold only the FocusLost
  // of frame 4, with no PadAxis for the 20000, and the axis must read 0.
  stick(20000);
  Window(SDL_WINDOWEVENT_FOCUS_LOST);  // the input lets go of the stick too
  frame();
  EXPECT_EQ(input.GamepadAxisValue(sky::GamepadAxis::LeftX), 0.0f);

  // Parsing the recorder's text with the script reader also proves that a recording can be read
  // back as a script.
  auto recorded = InputScript::Parse(recorder.Text(), "recording");
  ASSERT_TRUE(recorded) << recorded.Error().message;
  using Kind = ScriptAction::Kind;
  struct Line {
    std::uint64_t frame;
    Kind kind;
    sky::Vec2 position;
    float value;
  };
  // In frame 1 the stick comes after the mouse and the finger, with the value 10100 only.
  // Positions have y from the bottom: 400 - 100 = 300.
  const Line expected[] = {
      {1, Kind::MouseDown, {20, 300}, 0},  {1, Kind::MouseMove, {30, 300}, 0},
      {1, Kind::TouchDown, {100, 300}, 0}, {1, Kind::PadAxis, {0, 0}, 10100 / 32767.0f},
      {2, Kind::MouseUp, {30, 300}, 0},    {2, Kind::TouchUp, {100, 300}, 0},
      {2, Kind::PadDown, {0, 0}, 0},       {3, Kind::PadAxis, {0, 0}, 0},
      {4, Kind::FocusLost, {0, 0}, 0},
  };
  // Stops the test on a different count, as the loop and the two checks after it index into the
  // recorded actions.
  ASSERT_EQ(recorded->actions.size(), std::size(expected)) << recorder.Text();
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const ScriptAction& a = recorded->actions[i];
    EXPECT_EQ(a.frame, expected[i].frame) << i;
    EXPECT_EQ(a.kind, expected[i].kind) << i;
    EXPECT_EQ(a.position, expected[i].position) << i;
    EXPECT_EQ(a.value, expected[i].value) << i;
  }
  // Entries 2 and 6 are the TouchDown and the PadDown. SDL's finger 55 is recorded as 0, and its A
  // button as South.
  EXPECT_EQ(recorded->actions[2].finger, 0);
  EXPECT_EQ(recorded->actions[6].button, sky::GamepadButton::South);
}

// Shows its target at its first tick, as the game opens a screen when its scene starts.
struct ShowOnFirstTick : sky::Component {
  // Used without a null check, so it must be set before the first frame runs.
  sky::SceneObject* target = nullptr;
  void OnFirstTick() override { target->SetActive(true); }
};

struct DownCounter : sky::Component, sky::PointerDownHandler {
  int downs = 0;
  void OnPointerDown(const sky::PointerEvent&) override { ++downs; }
};

// A key pressed between two frames presses its control at the next frame start, after that
// frame's first ticks, where its replay from a recording presses it too.
TEST_F(SdlPlatformTest, AKeyBetweenFramesMeetsTheUiItsReplayMeets) {
  sky::SceneObject& canvas = engine_.CreateObject("Canvas");
  canvas.AddComponent<sky::Canvas>();
  sky::SceneObject& gas = engine_.CreateObject("Gas", &canvas);
  auto* rect = gas.AddComponent<sky::RectTransform>();
  rect->anchorMin = rect->anchorMax = {0, 0};
  rect->anchoredPosition = {540, 960};
  rect->sizeDelta = {300, 300};
  gas.AddComponent<sky::Image>();
  auto* probe = gas.AddComponent<DownCounter>();
  // Hidden when Pump() takes the key below. Pressing the control right there would find nothing to
  // press and leave the count at 0. It appears only in the first tick of the next frame.
  gas.SetActive(false);
  engine_.CreateObject("Opener").AddComponent<ShowOnFirstTick>()->target = &gas;
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_SPACE;  // holds "Gas"
  Push(e);
  platform_->Pump();
  engine_.RunFrame(0.016f);
  // Exactly one press: the key is neither lost because the control was hidden nor delivered a
  // second time.
  EXPECT_EQ(probe->downs, 1);
}

TEST_F(SdlPlatformTest, AResizeReachesTheInputAtTheNextFrameAndIsRecorded) {
  // Clears what the window queued when it was created, so that the recording starts with the
  // resize made here.
  platform_->Pump();
  auto& recorder = engine_.System<InputRecorder>();
  recorder.Begin(0, {200, 400, 0});
  SDL_SetWindowSize(window_->Handle(), 300, 500);
  // Queued ahead of the click, and that order has to hold: the click's height is to be measured in
  // the new window.
  Window(SDL_WINDOWEVENT_SIZE_CHANGED);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 10;
  e.button.y = 50;
  Push(e);
  platform_->Pump();
  sky::Input& input = engine_.System<sky::Input>();
  EXPECT_EQ(input.ScreenHeight(), 400) << "not before the frame";
  engine_.RunFrame(0.016f);
  EXPECT_EQ(input.ScreenWidth(), 300);
  EXPECT_EQ(input.ScreenHeight(), 500);
  // 500 - 50 = 450. With the old height it would have been 350.
  EXPECT_EQ(input.MousePosition(), sky::Vec2(10, 450));  // flipped in the new height

  auto recorded = InputScript::Parse(recorder.Text(), "recording");
  ASSERT_TRUE(recorded) << recorded.Error().message;
  // The resize has to come before the click in the recording too, so that a replay meets them in
  // the same order.
  ASSERT_EQ(recorded->actions.size(), 2u) << recorder.Text();
  EXPECT_EQ(recorded->actions[0].kind, ScriptAction::Kind::Resize);
  EXPECT_EQ(recorded->actions[0].screen.width, 300);
  EXPECT_EQ(recorded->actions[0].screen.height, 500);
  EXPECT_EQ(recorded->actions[1].kind, ScriptAction::Kind::MouseDown);
}

TEST_F(SdlPlatformTest, MinimisePausesUntilRestoredAndCloseIsReported) {
  // Pump() alone updates these flags. No frame is run in this test.
  Window(SDL_WINDOWEVENT_MINIMIZED);
  platform_->Pump();
  EXPECT_TRUE(platform_->Minimised());
  Window(SDL_WINDOWEVENT_RESTORED);
  platform_->Pump();
  EXPECT_FALSE(platform_->Minimised());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  platform_->Pump();
  EXPECT_TRUE(platform_->CloseRequested());
}

}  // namespace
}  // namespace skyramp

namespace skyramp {
namespace {

TEST_F(SdlPlatformTest, F11AndAltReturnToggleFullscreenAndReturnAloneStaysTheGames) {
  SDL_Window* window = window_->Handle();
  EXPECT_STREQ(SDL_GetWindowTitle(window), "Skyramp");
  // Sends a full press and release, runs one frame and tells whether the window is fullscreen
  // afterwards. SDL's desktop fullscreen flag contains the SDL_WINDOW_FULLSCREEN bit, so either
  // kind counts.
  auto key = [&](SDL_Keycode sym, Uint16 mod) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.sym = sym;
      e.key.keysym.mod = mod;
      Push(e);
    }
    platform_->Pump();
    engine_.RunFrame(0.016f);
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  };
  // Taken before the first toggle, to be compared after the last one.
  const sky::WindowPlacement windowed = platform_->Placement();
  // Each call flips the state the one before left: on with F11, off with left Alt and Return, on
  // with right Alt and the keypad's Enter, off with F11.
  EXPECT_TRUE(key(SDLK_F11, KMOD_NONE));
  EXPECT_TRUE(platform_->Placement().fullscreen);
  EXPECT_FALSE(key(SDLK_RETURN, KMOD_LALT));
  EXPECT_TRUE(key(SDLK_KP_ENTER, KMOD_RALT));
  EXPECT_FALSE(key(SDLK_F11, KMOD_NONE));
  EXPECT_EQ(platform_->Placement(), windowed) << "back to the window's own size and place";

  // None of them reached the game; Return alone does.
  auto* recorder = &engine_.System<InputRecorder>();
  recorder->Begin(1, {200, 400, 0});
  key(SDLK_F11, KMOD_NONE);
  key(SDLK_RETURN, KMOD_LALT);
  key(SDLK_RETURN, KMOD_NONE);
  auto recorded = InputScript::Parse(recorder->Text(), "recording");
  ASSERT_TRUE(recorded) << recorded.Error().message;
  // Two actions are the press and the release of the last, plain Return. A toggle that leaked
  // through would add its own.
  ASSERT_EQ(recorded->actions.size(), 2u) << recorder->Text();
  EXPECT_EQ(recorded->actions[0].key, sky::Key::Return);
}

TEST_F(SdlPlatformTest, APadPluggedInDuringPlayDrivesTheGameAndRumbles) {
  // Filled in by SDL through a plain pointer, so it has to outlive the attached pad.
  struct Rumbles {
    int count = 0;
    Uint16 low = 0, high = 0;
  } rumbles;
  SDL_VirtualJoystickDesc pad{};
  pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  pad.naxes = SDL_CONTROLLER_AXIS_MAX;
  pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  pad.name = "test pad";
  pad.userdata = &rumbles;
  // SDL takes a C function pointer here, so the lambda cannot capture and reaches the counters
  // through `userdata`. Returning 0 reports success.
  pad.Rumble = [](void* userdata, Uint16 low, Uint16 high) {
    auto* r = static_cast<Rumbles*>(userdata);
    ++r->count;
    r->low = low;
    r->high = high;
    return 0;
  };
  sky::Input& input = engine_.System<sky::Input>();
  // Shows first that no pad is connected, so that the later check can only be met by the one
  // attached here.
  platform_->Pump();
  engine_.RunFrame(0.016f);
  EXPECT_FALSE(input.IsGamepadConnected());

  // The test's hidden window never has the focus, and SDL drops pad input of unfocused apps.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  const int index = SDL_JoystickAttachVirtualEx(&pad);
  ASSERT_GE(index, 0) << SDL_GetError();
  // The test needs a handle of its own, since the calls that set virtual buttons and axes take an
  // open joystick and not an index.
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr);
  platform_->Pump();
  engine_.RunFrame(0.016f);
  EXPECT_TRUE(input.IsGamepadConnected());
  // Its buttons and sticks reach the game as a pad's present from the start do.
  auto& recorder = engine_.System<InputRecorder>();
  recorder.Begin(1, {200, 400, 0});
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  // Virtual buttons and axes turn into events only when SDL updates its joysticks, which happens
  // while events are pumped.
  platform_->Pump();
  engine_.RunFrame(0.016f);
  EXPECT_FLOAT_EQ(input.GamepadAxisValue(sky::GamepadAxis::LeftX), 1.0f);
  auto recorded = InputScript::Parse(recorder.Text(), "recording");
  ASSERT_TRUE(recorded) << recorded.Error().message;
  // One action for the button and one for the stick, so neither is recorded twice.
  ASSERT_EQ(recorded->actions.size(), 2u) << recorder.Text();
  EXPECT_EQ(recorded->actions[0].kind, ScriptAction::Kind::PadDown);
  EXPECT_EQ(recorded->actions[0].button, sky::GamepadButton::South);

  // The game's haptics as a window run plays them: a short rumble of the pad.
  sky::SdlHaptics haptics;
  haptics.Play({sky::HapticKind::HeavyImpact, false, true, -1});
  // Checks that the effect reached the pad in a single call, and that its low motor was given some
  // strength.
  EXPECT_EQ(rumbles.count, 1);
  EXPECT_GT(rumbles.low, 0);

  // Only the test's own handle is closed. A is still held down at this point, which the unplugging
  // below relies on.
  SDL_JoystickClose(stick);
  // Unplugged with its button held: the release comes first and must not bring it back.
  SDL_JoystickDetachVirtual(index);
  platform_->Pump();
  engine_.RunFrame(0.016f);
  EXPECT_FALSE(input.IsGamepadConnected());
  // Hints hold for the whole process, so this one is taken back for the tests that follow.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, nullptr);
}

}  // namespace
}  // namespace skyramp
