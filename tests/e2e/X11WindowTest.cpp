// The game in a real X11 window (on an Xvfb display the test starts), driven by real key and
// mouse events from xdotool. One run's --record, replayed headless, reaches the state the
// window run dumped; another plays the whole level cycle with the mouse and keys, through a
// window resize, reading the game's state and picture after each step (SIGUSR1 asks the run for
// its --dump-state file, SIGUSR2 its --screenshot too).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/store/SettingsStore.h"
#include "tests/e2e/ProgramRun.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts a program in the background; 0 when it cannot start.
pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return 0;
  return pid;
}

// Waits up to `limit` for the child; its exit status, or -1 (then it is killed).
int WaitFor(pid_t pid, std::chrono::seconds limit) {
  const auto until = Clock::now() + limit;
  while (Clock::now() < until) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(50ms);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

bool Shell(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// The first line a command prints.
std::string FirstLine(const std::string& command) {
  std::string line;
  if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
    for (int c = fgetc(pipe); c != EOF && c != '\n'; c = fgetc(pipe)) line += char(c);
    pclose(pipe);
  }
  return line;
}

using Names = std::vector<std::string>;

// The value at a JSON pointer ("/car/state"); null where the dump has none (a step may catch
// the game between scenes).
json At(const json& dump, const std::string& pointer) {
  const json::json_pointer at(pointer);
  return dump.contains(at) ? dump.at(at) : json();
}
double Number(const json& dump, const std::string& pointer) {
  const json value = At(dump, pointer);
  return value.is_number() ? value.get<double>() : std::nan("");
}
Names Screens(const json& dump) {
  const json screens = At(dump, "/openedScreens");
  return screens.is_array() ? screens.get<Names>() : Names{};
}

// The control's entry in the dump's screen section, or null when it is not shown.
json TargetOf(const json& dump, const std::string& name) {
  const json targets = At(dump, "/screen/targets");
  if (targets.is_array())
    for (const json& t : targets)
      if (t["name"] == name) return t;
  return nullptr;
}

// Shown, wholly on the screen, and its centre where it was a snapshot before (its screen has
// stopped sliding in; a pulse may still scale it).
bool Settled(const json& dump, const json& before, const std::string& name) {
  const json t = TargetOf(dump, name), was = TargetOf(before, name);
  if (t.is_null() || was.is_null()) return false;
  const double x = t["x"], y = t["y"], hw = t["width"].get<double>() / 2,
               hh = t["height"].get<double>() / 2;
  return std::abs(x - was["x"].get<double>()) < 0.5 && std::abs(y - was["y"].get<double>()) < 0.5 &&
         x - hw >= 0 && x + hw <= Number(dump, "/screen/width") && y - hh >= 0 &&
         y + hh <= Number(dump, "/screen/height");
}

class X11Window : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("skyramp_x11_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    dump_ = dir_ / "state.json";
    shot_ = dir_ / "frame.png";
    if (!Shell("command -v Xvfb") || !Shell("command -v xdotool"))
      GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/bootstrap.sh installs them)";
    // Xvfb picks a free display number itself and says which once it accepts clients.
    int fds[2];  // the read end stays ours, the write end goes to Xvfb
    if (pipe2(fds, O_CLOEXEC) != 0) GTEST_SKIP() << "no pipe for Xvfb";
    fcntl(fds[1], F_SETFD, 0);
    xvfb_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x1024x24",
                   "-nolisten", "tcp"});
    close(fds[1]);
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    char c = 0;
    while (xvfb_ && poll(&ready, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
      number += c;
    close(fds[0]);
    if (number.empty()) GTEST_SKIP() << "Xvfb cannot start a display here";
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    if (!Shell("xdotool getdisplaygeometry"))
      GTEST_SKIP() << "xdotool cannot reach the Xvfb display " << display_;
  }
  void TearDown() override {
    if (game_) WaitFor(game_, 0s);  // a run left behind by a failed step
    if (xvfb_) {
      kill(xvfb_, SIGTERM);
      waitpid(xvfb_, nullptr, 0);
    }
    unsetenv("DISPLAY");
    fs::remove_all(dir_);
  }

  // Starts the game in an X11 window with these options and waits until its window has the
  // keyboard focus; the window's id, empty when it never showed.
  std::string StartGame(const std::vector<std::string>& options) {
    // The X11 video driver opens D-Bus, whose library keeps a buffer the sanitizer build's leak
    // check would count against the game.
    const std::string suppressions = (dir_ / "lsan.supp").string();
    std::ofstream(suppressions) << "leak:libdbus-1.so\n";
    std::vector<std::string> args = {"env", "SDL_VIDEODRIVER=x11",
                                     "LSAN_OPTIONS=suppressions=" + suppressions, SKYRAMP_BINARY};
    args.insert(args.end(), options.begin(), options.end());
    game_ = Spawn(args);
    if (!game_) return "";
    // The window's first frames come once it is mapped; keys go to it once focused.
    window_ = FirstLine("timeout 20 xdotool search --sync --name Skyramp");
    if (window_.empty() || !Shell("timeout 20 xdotool windowfocus --sync " + window_)) return "";
    return window_;
  }

  // Asks the running game for its dump (SIGUSR1), or its screenshot and dump (SIGUSR2), and
  // waits until it is written; the dump, empty after a failure.
  json Snapshot(const std::string& step, bool picture = false) {
    fs::remove(dump_);
    if (picture) fs::remove(shot_);
    if (!game_) return json::object();  // it has ended; that was reported
    kill(game_, picture ? SIGUSR2 : SIGUSR1);
    const auto until = Clock::now() + 20s;
    int status = 0;
    while (!fs::exists(dump_) && Clock::now() < until) {
      if (waitpid(game_, &status, WNOHANG) == game_) {
        game_ = 0;
        ADD_FAILURE() << step << ": the game ended (wait status " << status << ")";
        return json::object();
      }
      std::this_thread::sleep_for(10ms);
    }
    if (!fs::exists(dump_)) {
      ADD_FAILURE() << step << ": the game wrote no state dump within 20 s";
      return json::object();
    }
    json dump = json::parse(ReadText(dump_), nullptr, false);
    EXPECT_FALSE(dump.is_discarded()) << step << ": " << ReadText(dump_);
    return dump.is_discarded() ? json::object() : dump;
  }
  // A snapshot with its picture, checked to be a real frame of the dump's screen.
  json Look(const std::string& step) {
    json dump = Snapshot(step, true);
    if (!dump.empty()) ExpectPicture(step, At(dump, "/screen"));
    return dump;
  }

  // Not blank: a frame of the game at the screen's size shows many colours.
  void ExpectPicture(const std::string& step, const json& screen) {
    auto loaded = sky::Texture::LoadPng(shot_.string());
    ASSERT_TRUE(loaded) << step << ": " << loaded.Error().message;
    const sky::Bitmap& image = (*loaded)->Pixels();
    EXPECT_EQ(image.width, Number(screen, "/width")) << step;
    EXPECT_EQ(image.height, Number(screen, "/height")) << step;
    std::set<std::uint32_t> colours;
    for (int y = 0; y < image.height; y += 16)
      for (int x = 0; x < image.width; x += 16) colours.insert(image.Pixel(x, y));
    EXPECT_GT(colours.size(), 50u) << step << ": the picture is (nearly) blank";
    if (const char* folder = std::getenv("SKYRAMP_X11_SHOTS")) {
      fs::create_directories(folder);
      fs::copy_file(shot_, fs::path(folder) / (step + ".png"),
                    fs::copy_options::overwrite_existing);
    }
  }

  // Snapshots until `reached` holds for one (given it and the one before), within `limit`; the
  // last snapshot. A step that never comes is a failure showing the last state.
  json Await(const std::string& step, const std::function<bool(const json&, const json&)>& reached,
             std::chrono::seconds limit = 60s) {
    const auto until = Clock::now() + limit;
    json before = json::object();
    for (;;) {
      json now = Snapshot(step);
      if (now.empty()) return now;  // Snapshot has reported why
      if (reached(now, before)) return now;
      if (Clock::now() >= until) {
        ADD_FAILURE() << step << ": not reached within " << limit.count() << " s; screens "
                      << At(now, "/openedScreens") << ", gameState " << At(now, "/gameState")
                      << ", car " << At(now, "/car") << ", screen " << At(now, "/screen");
        return now;
      }
      before = std::move(now);
      std::this_thread::sleep_for(10ms);
    }
  }

  // Snapshots until the game's clock has run `seconds` past the dump `from`.
  json AwaitGameTime(const std::string& step, const json& from, double seconds) {
    const double until = Number(from, "/time") + seconds;
    return Await(step, [=](const json& now, const json&) { return Number(now, "/time") >= until; });
  }

  // Snapshots until the game has run `frames` frames past the first snapshot: events sent before
  // it have been taken by then.
  json AwaitFrames(const std::string& step, int frames) {
    const double until = Number(Snapshot(step), "/frame") + frames;
    return Await(step,
                 [=](const json& now, const json&) { return Number(now, "/frame") >= until; });
  }

  // The mouse pointer onto the centre of a control the dump shows (plus an offset in pixels).
  bool MouseTo(const json& dump, const std::string& name, double dx = 0) {
    const json t = TargetOf(dump, name);
    if (t.is_null()) return false;
    const long x = std::lround(t["x"].get<double>() + dx), y = std::lround(t["y"].get<double>());
    return Shell("xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " +
                 std::to_string(y));
  }
  bool Click(const json& dump, const std::string& name) {
    return MouseTo(dump, name) && Shell("xdotool click 1");
  }

  fs::path dir_;
  fs::path dump_;  // where the cycle's run writes its dump and picture
  fs::path shot_;
  std::string display_;
  std::string window_;
  pid_t xvfb_ = 0;
  pid_t game_ = 0;
};

TEST_F(X11Window, KeysStartTheLevelDriveTheCarAndReplayFromTheRecording) {
  const std::string recording = (dir_ / "window.script").string();
  // The time limit only ends a run the test has lost; the test ends it itself.
  ASSERT_NE(
      StartGame({"--seconds", "120", "--seed", "4", "--log-level", "warning", "--data-dir",
                 (dir_ / "data0").string(), "--dump-state", dump_.string(), "--record", recording}),
      "");
  Await("welcome",
        [](const json& now, const json& before) { return Settled(now, before, "Tap To Start"); });
  ASSERT_TRUE(Shell("xdotool key Return"));
  const json ramp = Await("ramp", [](const json& now, const json&) {
    return At(now, "/gameState") == "Playing" && At(now, "/car/state") == "Ramp";
  });
  // Gas for a second and a half of game time, then the parachute key.
  ASSERT_TRUE(Shell("xdotool keydown space"));
  AwaitGameTime("gas", ramp, 1.5);
  ASSERT_TRUE(Shell("xdotool keyup space"));
  ASSERT_TRUE(Shell("xdotool key p"));
  AwaitFrames("parachute key", 2);
  ASSERT_NE(game_, 0) << "the game has ended already";
  kill(game_, SIGTERM);
  const int exitCode = WaitFor(game_, 90s);
  game_ = 0;
  ASSERT_EQ(exitCode, 0);
  const std::string dump = dump_.string();

  const std::string text = ReadText(recording);
  for (const char* line : {"key down Return", "key down Space", "key up Space", "key down P"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " missing from\n" << text;
  const auto windowed = nlohmann::json::parse(ReadText(dump));
  const auto screens = windowed["openedScreens"].dump();
  EXPECT_NE(screens.find("\"Game\""), std::string::npos) << screens;
  EXPECT_NE(windowed["car"]["position"][2].get<double>(), 0.0) << windowed["car"].dump();

  // The window's measured frame times, replayed headless, lead to the same game state.
  const std::string replayDump = (dir_ / "replay.json").string();
  const auto replay = skyramp_test::RunSkyramp(
      "--headless --log-level warning --data-dir '" + (dir_ / "data1").string() +
          "' --input-script '" + recording + "' --dump-state '" + replayDump + "'",
      dir_);
  ASSERT_EQ(replay.exitCode, 0) << replay;
  const auto replayed = nlohmann::json::parse(ReadText(replayDump));
  for (const char* section :
       {"car", "aiCars", "settings", "currentLevel", "gameState", "openedScreens", "frame"})
    EXPECT_EQ(windowed[section], replayed[section]) << section;
}

// Without a window manager, SDL leaves fullscreen with the window still at the display's size:
// the game puts it back at its own size, and that size is what the next launch opens at.
TEST_F(X11Window, LeavingFullscreenComesBackToTheWindowsOwnSize) {
  const std::string data = (dir_ / "data").string();
  ASSERT_NE(StartGame({"--seconds", "120", "--log-level", "warning", "--data-dir", data,
                       "--dump-state", dump_.string()}),
            "");
  const json windowed = Await("windowed", [](const json& now, const json& before) {
    return Settled(now, before, "Tap To Start");
  });
  const double width = Number(windowed, "/screen/width"),
               height = Number(windowed, "/screen/height");
  ASSERT_LT(width, 1024);  // the display's size
  ASSERT_TRUE(Shell("xdotool key F11"));
  Await("fullscreen", [](const json& now, const json&) {
    return Number(now, "/screen/width") == 1024 && Number(now, "/screen/height") == 1024;
  });
  ASSERT_TRUE(Shell("xdotool key F11"));
  Await("windowed again", [&](const json& now, const json&) {
    return Number(now, "/screen/width") == width && Number(now, "/screen/height") == height;
  });
  ASSERT_NE(game_, 0) << "the game has ended already";
  kill(game_, SIGTERM);
  const int exitCode = WaitFor(game_, 60s);
  game_ = 0;
  ASSERT_EQ(exitCode, 0);
  auto store = sky::SettingsStore::OpenFolder(data);
  EXPECT_EQ(store->GetInt("WindowFullscreen", -1), 0);
  EXPECT_EQ(store->GetInt("WindowWidth", -1), width);
  EXPECT_EQ(store->GetInt("WindowHeight", -1), height);
}

// SKYRAMP_X11_SHOTS=folder keeps each step's picture there.
TEST_F(X11Window, MouseAndKeysPlayTheWholeCycleThroughAWindowResize) {
  // The time limit only ends a run the test has lost; the test ends it itself.
  ASSERT_NE(StartGame({"--seconds", "120", "--seed", "4", "--log-level", "warning", "--data-dir",
                       (dir_ / "data").string(), "--dump-state", dump_.string(), "--screenshot",
                       shot_.string()}),
            "");
  auto settled = [](const std::string& name) {
    return [name](const json& now, const json& before) { return Settled(now, before, name); };
  };

  const json welcome = Await("1_welcome", settled("Tap To Start"));
  EXPECT_EQ(Screens(welcome), Names{"Welcome"});
  EXPECT_EQ(At(welcome, "/gameState"), "Idle");
  Look("1_welcome");

  // Start with a mouse click on the button. Where a flight comes down depends on the frame the
  // parachute opens in, which a loaded machine moves: a landing off the tiles is tried again, as
  // a player would (the revive, then a restart).
  ASSERT_TRUE(Click(welcome, "Tap To Start"));
  json complete;
  for (int attempt = 1; attempt <= 3 && complete.empty(); ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    const json ramp = Await("2_ramp", [](const json& now, const json& before) {
      return At(now, "/gameState") == "Playing" && At(now, "/car/state") == "Ramp" &&
             Settled(now, before, "Gas");
    });
    EXPECT_EQ(Screens(ramp), Names{"Game"});
    Look("2_ramp");

    // Gas: the mouse button held down on it for a second of game time, as a finger would; the
    // wall clock says nothing of it, a loaded machine gives the game fewer and longer frames.
    ASSERT_TRUE(MouseTo(ramp, "Gas"));
    ASSERT_TRUE(Shell("xdotool mousedown 1"));
    const json moving = Await("3_gas", [&](const json& now, const json&) {
      return Number(now, "/car/speed") > 1 &&
             Number(now, "/car/position/2") > Number(ramp, "/car/position/2");
    });
    AwaitGameTime("3_gas", moving, 1);
    ASSERT_TRUE(Shell("xdotool mouseup 1"));
    Look("3_gas");

    // The parachute by its key once the car has been in the air for a while: off the lip, not
    // just over the gap beside the ramp, a spell that ends back on a ramp. Or already down.
    json flyingSince;
    Await("4_flying", [&](const json& now, const json&) {
      if (At(now, "/car/state") != "Fly")
        flyingSince = nullptr;
      else if (flyingSince.is_null())
        flyingSince = now;
      return At(now, "/car/state") == "Ground" ||
             (!flyingSince.is_null() && Number(now, "/time") >= Number(flyingSince, "/time") + 0.4);
    });
    ASSERT_TRUE(Shell("xdotool key p"));
    // Open, or down before the key came: then the verdict is what is left to see.
    const json opened = Await("5_parachute", [](const json& now, const json&) {
      return (At(now, "/car/isParachuteOpen") == true && !TargetOf(now, "Joystick").is_null()) ||
             At(now, "/run/verdict") != "none";
    });
    if (At(opened, "/car/isParachuteOpen") == true) {
      const json open = Look("5_parachute");
      EXPECT_NE(At(open, "/car/state"), "Ramp");
    }

    // Down: on a tile the completion screen, else the way back into the level.
    const json judged = Await(
        "8_landed", [](const json& now, const json&) { return At(now, "/run/verdict") != "none"; });
    if (At(judged, "/run/verdict") == "completed") {
      complete = Await("8_complete", [](const json& now, const json& before) {
        return At(now, "/gameState") == "Finished" && Settled(now, before, "NextLevelButton");
      });
      break;
    }
    const json again = Await("8_again", [](const json& now, const json& before) {
      return Settled(now, before, "Revive Button") || Settled(now, before, "Tap To Restart");
    });
    ASSERT_TRUE(Click(again, "Revive Button") || Click(again, "Tap To Restart"));
  }
  ASSERT_FALSE(complete.empty()) << "no landing on the tiles in three tries";
  EXPECT_EQ(Screens(complete), (Names{"Game", "LevelComplete"}));
  EXPECT_EQ(At(complete, "/currentLevel"), 2);
  EXPECT_GT(Number(complete, "/settings/CoinsAmount"), 0);
  Look("8_complete");

  // A resize by the display (no window manager): the canvas follows the new size and the game
  // goes on.
  ASSERT_TRUE(Shell("xdotool windowsize --sync " + window_ + " 600 900"));
  const json resized = Await("9_resized", [](const json& now, const json& before) {
    return At(now, "/screen/width") == 600 && At(now, "/screen/height") == 900 &&
           Settled(now, before, "NextLevelButton");
  });
  const json after = Look("9_resized");
  EXPECT_GT(Number(resized, "/frame"), Number(complete, "/frame"));
  EXPECT_GT(Number(after, "/frame"), Number(resized, "/frame"));
  EXPECT_GT(Number(after, "/unscaledTime"), Number(resized, "/unscaledTime"));
  const json next = TargetOf(resized, "NextLevelButton");
  EXPECT_NEAR(Number(next, "/x"), 300, 1) << "centred in the wider window";
  EXPECT_NE(next, TargetOf(complete, "NextLevelButton"));

  // Next level, clicked where the new layout put it.
  ASSERT_TRUE(Click(resized, "NextLevelButton"));
  const json level2 = Await("10_level2", [](const json& now, const json& before) {
    return At(now, "/currentLevel") == 2 && At(now, "/gameState") == "Playing" &&
           At(now, "/car/state") == "Ramp" && Settled(now, before, "Home");
  });
  EXPECT_EQ(Screens(level2), Names{"Game"});
  EXPECT_EQ(At(level2, "/run/verdict"), "none");
  Look("10_level2");

  // The second level by the other controls: the gas key held down the whole ramp, the parachute
  // button clicked, then steering right by a mouse drag on the joystick's knob and by the arrow
  // key (the events reach the game a frame or two after xdotool sends them). Where this flight
  // ends is not waited for.
  ASSERT_TRUE(Shell("xdotool keydown space"));
  const json flight = Await("11_flight", [](const json& now, const json& before) {
    return At(now, "/car/state") == "Fly" && Settled(now, before, "Open_parasuit");
  });
  ASSERT_TRUE(Shell("xdotool keyup space"));
  ASSERT_TRUE(Click(flight, "Open_parasuit"));
  const json canopy = Await("12_canopy", [](const json& now, const json& before) {
    return At(now, "/car/isParachuteOpen") == true && Settled(now, before, "Joystick");
  });
  auto stickX = [](const json& dump) { return Number(TargetOf(dump, "Joystick"), "/axes/0"); };
  ASSERT_TRUE(MouseTo(canopy, "Joystick"));
  ASSERT_TRUE(Shell("xdotool mousedown 1"));
  ASSERT_TRUE(MouseTo(canopy, "Joystick", Number(TargetOf(canopy, "Joystick"), "/width") * 0.15));
  const json dragged =
      Await("13_drag", [&](const json& now, const json&) { return stickX(now) > 0.2; });
  Look("13_drag");
  ASSERT_TRUE(Shell("xdotool mouseup 1"));
  EXPECT_LT(stickX(dragged), 0.9) << "the knob went where the pointer did, not all the way";
  ASSERT_TRUE(Shell("xdotool keydown Right"));
  Await("14_right_key", [&](const json& now, const json&) { return stickX(now) == 1.0; });
  ASSERT_TRUE(Shell("xdotool keyup Right"));
  const json steered = Await("15_steered", [](const json& now, const json&) {
    return Number(now, "/car/position/0") > 0.3;  // straight down the ramp it stays at 0
  });
  Look("15_steered");

  // Home, then the settings screen, and one switch flipped by a click.
  ASSERT_TRUE(Click(steered, "Home"));
  const json home = Await("16_home", [](const json& now, const json& before) {
    return Screens(now) == Names{"Welcome"} && Settled(now, before, "SettingsButton");
  });
  ASSERT_TRUE(Click(home, "SettingsButton"));
  const json settings = Await("17_settings", [](const json& now, const json& before) {
    return Screens(now) == (Names{"Welcome", "Settings"}) && Settled(now, before, "SFX");
  });
  EXPECT_NE(At(settings, "/settings/IsSFXMuted"), 1) << "sound effects start on";
  Look("17_settings");
  ASSERT_TRUE(Click(settings, "SFX"));
  const json muted = Await("18_sfx_off", [](const json& now, const json&) {
    return At(now, "/settings/IsSFXMuted") == 1;
  });
  EXPECT_NE(At(muted, "/settings/IsMusicMuted"), 1) << "the music switch is its own";
  Look("18_sfx_off");

  // Ended as a closed window ends it (SDL turns the signal into a quit): the exit outputs and
  // no error on the way.
  ASSERT_NE(game_, 0) << "the game has ended already";
  kill(game_, SIGTERM);
  const int exitCode = WaitFor(game_, 60s);
  game_ = 0;
  ASSERT_EQ(exitCode, 0);
  const json last = json::parse(ReadText(dump_));
  EXPECT_EQ(At(last, "/settings/IsSFXMuted"), 1);
  EXPECT_EQ(At(last, "/log/error"), 0);
}

}  // namespace
