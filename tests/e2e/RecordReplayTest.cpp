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
     "time 0.5 click Tap To Start\ntime 32.5 click Revive Button\ntime 34 key tap Space\n"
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
    const std::string command =
        std::string("'") + SKYRAMP_BINARY + "' --headless --log-level warning --data-dir '" +
        (dir / data).string() + "' --input-script '" + input.string() + "' --dump-state '" +
        dump.string() + "' " + extra + " >/dev/null 2>&1";
    return std::system(command.c_str());
  };
  ASSERT_EQ(run(script, "--seed 9 --frames 9000 --record '" + recording.string() + "'",
                dir / "recorded.json", "data0"),
            0);
  const std::string text = ReadFile(recording);
  EXPECT_NE(text.find("seed 9\n"), std::string::npos) << text;
  EXPECT_NE(text.find("screen 540 960 160\n"), std::string::npos) << text;
  if (std::string(GetParam().name) == "uneven frames") {
    EXPECT_NE(text.find("dt 0.016 x40\ndt 0.034 x3\ndt 0.0125 x200\n"), std::string::npos) << text;
  }
  // No seed or frame limit on the replay: the recording carries both.
  ASSERT_EQ(run(recording, "", dir / "replayed.json", "data1"), 0) << text;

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
// frame. Mouse tap on "Tap To Start", gas on the pad's South with its stick a little right, the
// parachute on East, then the joystick dragged right by a finger and left by the mouse.
class DevicePlayer : public sky::FrameSystem {
 public:
  // `play` outlives the run (the engine and this system do not).
  explicit DevicePlayer(DevicePlay& play) : play_(play) {}

  void OnFrameEnd() override {
    int& step = play_.step;
    sky::Engine& engine = Owner();
    const std::uint64_t frame = engine.Time().frameCount;
    const PlayerController* car = PlayerController::Instance();
    auto centre = [&](const char* name) -> std::optional<sky::Vec2> {
      sky::SceneObject* object = engine.FindObject(name);  // shown ones only
      return object ? skyramp::ScreenCentre(*object) : std::nullopt;
    };
    auto next = [&] {
      ++step;
      since_ = frame;
    };
    const std::uint64_t in = frame - since_;
    switch (step) {
      case 0:
        if (frame < 20 || !centre("Tap To Start")) return;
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
        return next();
      case 3:
        if (in < 60) return;
        Stick(0);
        Pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A);
        return next();
      case 4:
        if (!car || car->State != CarState::Fly) return;
        Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B);
        return next();
      case 5:
        Pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B);
        return next();
      case 6:
        if (!centre("Joystick")) return;
        at_ = *centre("Joystick");
        Finger(SDL_FINGERDOWN, at_);
        return next();
      case 7:
        if (const auto* stick = engine.FindObject("Joystick"))
          play_.steered =
              std::max(play_.steered, stick->GetComponent<sky::Joystick>()->Horizontal());
        if (in > 40) {
          Finger(SDL_FINGERUP, at_);
          return next();
        }
        if (in <= 10) Finger(SDL_FINGERMOTION, at_ + sky::Vec2(5.5f * float(in), 0));
        return;
      case 8:
        Mouse(SDL_MOUSEBUTTONDOWN, at_);
        return next();
      case 9:
        if (in <= 8) return Mouse(SDL_MOUSEMOTION, at_ - sky::Vec2(4 * float(in), 0));
        Mouse(SDL_MOUSEBUTTONUP, at_ - sky::Vec2(32, 0));
        return next();
      case 10: {
        if (in < 10) return;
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
  std::uint64_t since_ = 0;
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
  options.frames = 5000;  // the player closes the window long before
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
  EXPECT_EQ(play.step, 11) << "the run ended before every step was played";
  EXPECT_GT(play.steered, 0.5f) << "the finger's drag steers with the joystick";

  const std::string text = ReadFile(options.record);
  for (const char* line : {" mouse down ", " mouse move ", " mouse up ", " touch down 0 ",
                           " touch move 0 ", " touch up 0 ", " pad down South\n", " pad up South\n",
                           " pad axis LeftX 0.15", " pad axis LeftX 0\n", " pad down East\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  const std::string command = std::string("'") + SKYRAMP_BINARY +
                              "' --headless --log-level warning --data-dir '" +
                              (dir / "data1").string() + "' --input-script '" + options.record +
                              "' --dump-state '" + (dir / "replayed.json").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << text;
  const auto recorded = nlohmann::json::parse(ReadFile(options.dumpState));
  const auto replayed = nlohmann::json::parse(ReadFile(dir / "replayed.json"));
  for (const char* section : kGameSections) {
    ASSERT_TRUE(recorded.contains(section)) << section;
    EXPECT_EQ(recorded[section], replayed[section]) << section;
  }
  EXPECT_LT(recorded["frame"], 5000);
  fs::remove_all(dir);
}

}  // namespace
