// A run recorded with --record and replayed headless from the recording reaches the same game
// state: the scripted flows of the level cycle, a run whose frames have uneven delta times, and
// a window run played at the mouse, touch screen and gamepad.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>

#include "app/PlayRunner.h"
#include "app/UiTargets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DataPath.h"
#include "engine/render/GlWindow.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Input.h"
#include "engine/ui/Joystick.h"
#include "gameplay/PlayerController.h"
#include "tests/e2e/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

struct Flow {
  const char* name;
  const char* script;
};

void PrintTo(const Flow& flow, std::ostream* out) {
  *out << flow.name;
}

const Flow kFlows[] = {
    {"complete", "time 0.5 click Tap To Start\ntime 1 hold 1 Gas\ntime 16 quit\n"},
    {"revive",
     "time 0.5 click Tap To Start\ntime 0.6 hold 0.05 Gas\ntime 32.5 click Revive Button\ntime 34 "
     "key tap Space\n"
     "time 35 key tap P\ntime 37 quit\n"},
    {"settings",
     "time 0.5 click SettingsButton\ntime 1 click Music\ntime 1.5 click SFX\n"
     "time 2 click Vibration\ntime 2.5 click CloseButton\ntime 3 quit\n"},
    // Uneven frame times as a window measures them; the recording must keep each one.
    {"uneven frames",
     "dt 0.016 x40\ndt 0.034 x3\ndt 0.0125 x200\ntime 0.5 click Tap To Start\n"
     "time 1 hold 1.5 Gas\ntime 6 quit\n"},
    // A window's device lines at 540 x 960: the mouse taps "Tap To Start", the pad's South holds
    // the gas with its stick a little right, East opens the parachute, then a finger and the
    // mouse drag the joystick.
    {"devices",
     "frame 31 mouse down 270 350\nframe 32 mouse up 270 350\n"
     "time 1 pad down South\ntime 1 pad axis LeftX 0.15\ntime 2 pad up South\n"
     "time 2 pad axis LeftX 0\ntime 8.5 pad down East\ntime 8.6 pad up East\n"
     "time 9 touch down 0 120 135\ntime 9.1 touch move 0 150 135\n"
     "time 9.2 touch move 0 175 140\ntime 10 touch up 0 175 140\n"
     "time 10.5 mouse down 120 135\ntime 10.6 mouse move 100 135\ntime 11 mouse up 100 135\n"
     "time 14 quit\n"},
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const char* const kGameSections[] = {"car",       "aiCars",        "settings", "currentLevel",
                                     "gameState", "openedScreens", "frame"};

class RecordReplay : public ::testing::TestWithParam<Flow> {};

TEST_P(RecordReplay, ReplayingTheRecordingReachesTheRecordedState) {
  const fs::path dir = fs::temp_directory_path() /
                       ("skyramp_record_" + std::to_string(getpid()) + "_" + GetParam().name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path script = dir / "flow.script";
  const fs::path recording = dir / "recorded.script";
  std::ofstream(script) << GetParam().script;
  auto run = [&](const fs::path& input, const std::string& extra, const fs::path& dump,
                 const char* data) {
    return skyramp_test::RunSkyramp("--headless --log-level warning --data-dir '" +
                                        (dir / data).string() + "' --input-script '" +
                                        input.string() + "' --dump-state '" + dump.string() + "' " +
                                        extra,
                                    dir);
  };
  const auto recordingRun =
      run(script, "--seed 9 --frames 9000 --record '" + recording.string() + "'",
          dir / "recorded.json", "data0");
  ASSERT_EQ(recordingRun.exitCode, 0) << recordingRun;
  const std::string text = ReadFile(recording);
  EXPECT_NE(text.find("seed 9\n"), std::string::npos) << text;
  EXPECT_NE(text.find("screen 540 960 160\n"), std::string::npos) << text;
  if (std::string(GetParam().name) == "uneven frames") {
    EXPECT_NE(text.find("dt 0.016 x40\ndt 0.034 x3\ndt 0.0125 x200\n"), std::string::npos) << text;
  }
  // No seed or frame limit on the replay: the recording carries both.
  const auto replay = run(recording, "", dir / "replayed.json", "data1");
  ASSERT_EQ(replay.exitCode, 0) << replay << text;

  const auto recorded = nlohmann::json::parse(ReadFile(dir / "recorded.json"));
  const auto replayed = nlohmann::json::parse(ReadFile(dir / "replayed.json"));
  for (const char* section : kGameSections) {
    ASSERT_TRUE(recorded.contains(section)) << section;
    EXPECT_EQ(recorded[section], replayed[section]) << section;
  }
  EXPECT_GT(recorded["frame"].get<int>(), 100);
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Flows, RecordReplay, ::testing::ValuesIn(kFlows), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
});

// What the device player did, read once the run is over.
struct DevicePlay {
  int step = 0;
  float steered = 0;  // the joystick's largest deflection during the finger's drag
};

// Plays a window run through SDL's event queue, as a player at the devices would: each step
// waits until the game is ready for it and pushes its events, which the window takes at its next
// frame. Mouse tap on "Tap To Start", gas on the pad's South with its stick a little right at
// first, the parachute on East once the car has left the ramp, then the joystick dragged right by
// a finger and left by the mouse. A window's frames are as long as the machine makes them (up to
// a third of a second of game time on a busy one), so the steps wait on game time and game
// state, never on frame counts: the car takes the same path at any frame rate.
class DevicePlayer : public sky::FrameSystem {
 public:
  // `play` outlives the run (the engine and this system do not).
  explicit DevicePlayer(DevicePlay& play) : play_(play) {}

  void OnFrameEnd() override {
    int& step = play_.step;
    sky::Engine& engine = Owner();
    const double now = engine.Time().time;
    const PlayerController* car = PlayerController::Instance();
    auto centre = [&](const char* name) -> std::optional<sky::Vec2> {
      sky::SceneObject* object = engine.FindObject(name);  // shown ones only
      return object ? skyramp::ScreenCentre(*object) : std::nullopt;
    };
    auto next = [&] {
      ++step;
      since_ = now;
      reach_ = 0;
    };
    const double in = now - since_;  // game seconds since the step began
    // How far a drag that takes `seconds` has come; a drag is pushed only as it moves on.
    auto drag = [&](double seconds) -> std::optional<float> {
      const float reach = float(std::min(1.0, in / seconds));
      if (reach <= reach_) return std::nullopt;
      return reach_ = reach;
    };
    if (car && car->State == CarState::Fly) {
      if (!flyingSince_) flyingSince_ = now;
    } else {
      flyingSince_.reset();
    }
    switch (step) {
      case 0:
        if (now < 0.5 || !centre("Tap To Start")) return;
        at_ = *centre("Tap To Start");
        Mouse(SDL_MOUSEBUTTONDOWN, at_);
        return next();
      case 1:
        Mouse(SDL_MOUSEBUTTONUP, at_);
        return next();
      case 2:
        if (!centre("Gas")) return;
        Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
        Stick(5000);
        gasAt_ = now;
        return next();
      case 3:
        // Held longer, the stick steers the car off the ramp's side onto a rival's ramp.
        if (in < 0.2) return;
        Stick(0);
        return next();
      case 4:
        // A second of gas; held for sixty frames instead, it would be up to twenty seconds.
        if (now - gasAt_ < 1) return;
        Pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A);
        return next();
      case 5:
        // In the air for a while: off the lip, not just over the gap beside the ramp, a spell
        // that ends back on a ramp and takes the parachute down. Or already down.
        if (!car ||
            (car->State != CarState::Ground && (!flyingSince_ || now - *flyingSince_ < 0.4)))
          return;
        Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B);
        return next();
      case 6:
        Pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B);
        return next();
      case 7:
        // The joystick shows under the open parachute and on the ground; back on a ramp it
        // would hide, and let go of the finger.
        if (!centre("Joystick") || !car ||
            !(car->IsParachuteOpen || car->State == CarState::Ground))
          return;
        at_ = *centre("Joystick");
        Finger(SDL_FINGERDOWN, at_);
        return next();
      case 8:
        if (const auto* stick = engine.FindObject("Joystick"))
          play_.steered =
              std::max(play_.steered, stick->GetComponent<sky::Joystick>()->Horizontal());
        if (in > 0.7) {
          Finger(SDL_FINGERUP, at_);
          return next();
        }
        if (const auto reach = drag(0.2)) Finger(SDL_FINGERMOTION, at_ + sky::Vec2(55 * *reach, 0));
        return;
      case 9:
        Mouse(SDL_MOUSEBUTTONDOWN, at_);
        return next();
      case 10:
        if (reach_ < 1) {
          if (const auto reach = drag(0.15))
            Mouse(SDL_MOUSEMOTION, at_ - sky::Vec2(32 * *reach, 0));
          return;
        }
        Mouse(SDL_MOUSEBUTTONUP, at_ - sky::Vec2(32, 0));
        return next();
      case 11: {
        if (in < 0.2) return;
        // The window is closed: the run ends here, its frames all recorded.
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        return next();
      }
      default:
        return;
    }
  }

 private:
  // Screen pixels (bottom-left origin) to the window's (top-left).
  sky::Vec2 Window(sky::Vec2 screen) const {
    return {screen.x, float(Owner().System<sky::Input>().ScreenHeight()) - screen.y};
  }
  void Mouse(Uint32 type, sky::Vec2 screen) {
    SDL_Event e{};
    e.type = type;
    const sky::Vec2 w = Window(screen);
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = int(w.x), e.motion.y = int(w.y);
    } else {
      e.button.button = SDL_BUTTON_LEFT, e.button.x = int(w.x), e.button.y = int(w.y);
    }
    SDL_PushEvent(&e);
  }
  void Finger(Uint32 type, sky::Vec2 screen) {
    const sky::Input& input = Owner().System<sky::Input>();
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 77;
    e.tfinger.x = Window(screen).x / float(input.ScreenWidth());
    e.tfinger.y = Window(screen).y / float(input.ScreenHeight());
    SDL_PushEvent(&e);
  }
  void Pad(Uint32 type, SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = Uint8(button);
    SDL_PushEvent(&e);
  }
  void Stick(Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = value;
    SDL_PushEvent(&e);
  }
  DevicePlay& play_;
  double since_ = 0;                   // game time the step began
  float reach_ = 0;                    // how far the step's drag has come, 0..1
  double gasAt_ = 0;                   // game time the gas went down
  std::optional<double> flyingSince_;  // game time the car's flight began
  sky::Vec2 at_{0, 0};
};

TEST(RecordReplayDevices, WindowRunAtMouseTouchAndPadReplaysHeadless) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  {
    sky::WindowOptions probe;
    probe.hidden = true;
    if (auto window = sky::GlWindow::Create(probe); !window)
      GTEST_SKIP() << "no window can be created here: " << window.Error().message;
  }
  const fs::path dir =
      fs::temp_directory_path() / ("skyramp_record_devices_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  DevicePlay play;
  skyramp::RegisterAutoplay(
      {[&](sky::Engine& engine) { engine.AddSystem(std::make_unique<DevicePlayer>(play)); },
       [](const sky::Engine&) { return std::string(); }});
  skyramp::PlayOptions options;
  // A limit in game time, not frames (a frame is 1/60 to 1/3 of a second of it): the player
  // closes the window after about ten seconds.
  options.seconds = 60;
  // A small window: the software renderer draws every frame.
  options.width = 270;
  options.height = 480;
  options.seed = 5;
  options.autoplay = true;
  options.logLevel = "warning";
  options.dataDir = (dir / "data0").string();
  options.dumpState = (dir / "window.json").string();
  options.record = (dir / "window.script").string();
  ::testing::internal::CaptureStdout();
  const int code = skyramp::RunPlay(options);
  ::testing::internal::GetCapturedStdout();
  // The run set process-wide state that later tests in this process must not see.
  skyramp::RegisterAutoplay({});
  sky::Log::SetMinimumLevel(sky::LogLevel::Info);
  sky::SettingsStore::ResetCurrent();
  sky::SetDataPathOverride("");
  ASSERT_EQ(code, 0);
  EXPECT_EQ(play.step, 12) << "the run ended before every step was played";
  EXPECT_GT(play.steered, 0.5f) << "the finger's drag steers with the joystick";

  const std::string text = ReadFile(options.record);
  for (const char* line : {" mouse down ", " mouse move ", " mouse up ", " touch down 0 ",
                           " touch move 0 ", " touch up 0 ", " pad down South\n", " pad up South\n",
                           " pad axis LeftX 0.15", " pad axis LeftX 0\n", " pad down East\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  const auto replay = skyramp_test::RunSkyramp("--headless --log-level warning --data-dir '" +
                                                   (dir / "data1").string() + "' --input-script '" +
                                                   options.record + "' --dump-state '" +
                                                   (dir / "replayed.json").string() + "'",
                                               dir);
  ASSERT_EQ(replay.exitCode, 0) << replay << text;
  const auto recorded = nlohmann::json::parse(ReadFile(options.dumpState));
  const auto replayed = nlohmann::json::parse(ReadFile(dir / "replayed.json"));
  for (const char* section : kGameSections) {
    ASSERT_TRUE(recorded.contains(section)) << section;
    EXPECT_EQ(recorded[section], replayed[section]) << section;
  }
  EXPECT_LT(recorded["unscaledTime"], 60);
  fs::remove_all(dir);
}

}  // namespace
