#include "app/PlayRunner.h"

#include <SDL.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "app/AssetRoot.h"
#include "app/ControlKeys.h"
#include "app/DebugToolsSwitch.h"
#include "app/EndSignal.h"
#include "app/InputRecorder.h"
#include "app/InputScript.h"
#include "app/ProcessEnd.h"
#include "app/SdlPlatform.h"
#include "app/SnapshotSignal.h"
#include "app/StateDump.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/JsonAssets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/OpenAlDevice.h"
#include "engine/core/Background.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Quoted.h"
#include "engine/core/Random.h"
#include "engine/platform/DataPath.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/platform/WindowPlacement.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlWindow.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Input.h"
#include "framework/FrameworkSetup.h"

namespace skyramp {
namespace {

// Headless runs report a typical phone density, so density-scaled input stays finite.
constexpr float kHeadlessDpi = 160;

Autoplay& RegisteredAutoplay() {
  static Autoplay autoplay;
  return autoplay;
}

RunCheck& RegisteredRunCheck() {
  static RunCheck check;
  return check;
}

// Why the run cannot go on, or empty.
std::string BrokenRun(const sky::Engine& engine) {
  return RegisteredRunCheck() ? RegisteredRunCheck()(engine) : std::string();
}

int Fail(int code, const std::string& line) {
  std::cerr << "skyramp: " << line << "\n";
  return code;
}

struct Limits {
  int frames;
  double seconds;
  bool Reached(const sky::Engine& engine) const {
    if (frames >= 0 && engine.Time().frameCount >= static_cast<std::uint64_t>(frames)) return true;
    return seconds >= 0 && engine.Time().unscaledTime >= seconds - 1e-9;
  }
};

// The screenshot (unless left out), then the state dump, so a reader that sees the dump finds
// the picture done; false when either could not be written.
bool WriteSnapshot(sky::Engine& engine, const PlayOptions& options, bool picture = true) {
  bool written = true;
  if (picture && !options.screenshot.empty()) {
    if (auto saved = engine.System<sky::RenderSystem>().SaveScreenshot(options.screenshot);
        !saved) {
      sky::Log::Error("Screenshot: " + saved.Error().message);
      written = false;
    }
  }
  if (!options.dumpState.empty()) {
    if (auto dumped = StateDump::Write(options.dumpState, engine); !dumped) {
      sky::Log::Error("State dump: " + dumped.Error().message);
      written = false;
    }
  }
  return written;
}

// A replayed recording gives each frame its recorded delta time; past its end, and without
// one, frames are fixed at the target rate.
void RunHeadless(sky::Engine& engine, const Limits& limits, const std::vector<float>& frameTimes,
                 InputRecorder* recorder) {
  while (!limits.Reached(engine) && !engine.QuitRequested() && !EndRequested()) {
    const int fps = engine.Time().targetFrameRate;
    const std::uint64_t frame = engine.Time().frameCount;
    const float delta = frame < frameTimes.size() ? frameTimes[frame]
                        : fps > 0                 ? 1.0f / float(fps)
                                                  : 1.0f / 60.0f;
    if (recorder) recorder->Frame(delta);
    engine.RunFrame(delta);
    if (!BrokenRun(engine).empty()) break;
  }
}

using Clock = std::chrono::steady_clock;

// Gives the heap's free pages back to the system. The scene is built on another thread, and
// the driver's first frames allocate a lot and free much of it: memory freed in one thread's
// arena would otherwise stay resident beside what the next allocations take elsewhere.
void ReturnFreeMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

// Once the first frame is on screen: how long the start took, from `started`.
void ReportFirstFrame(sky::Engine& engine, Clock::time_point started) {
  // Drawing may still be under way after the swap; the line tells when the picture is there.
  engine.System<sky::RenderSystem>().GetRenderer().Finish();
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
  sky::Log::Info("First frame on screen after " + std::to_string(took.count()) + " ms");
}

// An output file: not a folder, in a folder that exists and takes the temporary file it is
// written through; a device or a pipe (/dev/stdout) is written in place, so only it must be
// writable. 0, or the exit code of the line printed.
int CheckOutputPath(const std::string& option, const std::string& path) {
  if (path.empty()) return 0;
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (fs::is_directory(status))
    return Fail(2, sky::Printable(path) + ": " + option + " is a folder, not a file");
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    if (::access(path.c_str(), W_OK) != 0)
      return Fail(2, sky::Printable(path) + ": " + option + ": cannot write it (" +
                         std::strerror(errno) + ")");
    return 0;
  }
  fs::path folder = fs::path(path).parent_path();
  if (folder.empty()) folder = ".";
  if (!fs::is_directory(folder, ec))
    return Fail(2, sky::Printable(path) + ": " + option + ": the folder " +
                       sky::Quoted(folder.string()) + " does not exist");
  if (::access(folder.c_str(), W_OK) != 0)
    return Fail(2, sky::Printable(path) + ": " + option + ": cannot write in the folder " +
                       sky::Quoted(folder.string()) + " (" + std::strerror(errno) + ")");
  return 0;
}

// The options that need no engine: log level, seed, folders, output paths. 0, or the exit code
// of the line printed.
int ApplyOptions(const PlayOptions& options) {
  sky::LogLevel level;
  if (!sky::Log::ParseLevel(options.logLevel, level))
    return Fail(
        2, "unknown log level " + sky::Quoted(options.logLevel) + " (debug, info, warning, error)");
  sky::Log::SetMinimumLevel(level);
  if (options.seed) sky::Random::Seed(*options.seed);

  std::error_code ec;
  if (const int failed = ApplyAssetRoot(options.assetsDir, AssetRootUse::Play)) return failed;
  // Before the run, not after it: a run whose files cannot land is not worth playing.
  for (const auto& [option, path] : {std::pair{"--screenshot", &options.screenshot},
                                     {"--dump-state", &options.dumpState},
                                     {"--record", &options.record}})
    if (const int failed = CheckOutputPath(option, *path)) return failed;
  if (options.autoplay && !RegisteredAutoplay().install)
    return Fail(2, "--autoplay: this build has no built-in player");
  if (!options.dataDir.empty()) {
    std::filesystem::create_directories(options.dataDir, ec);
    if (!std::filesystem::is_directory(options.dataDir, ec))
      return Fail(2, sky::Printable(options.dataDir) +
                         ": --data-dir is not a folder and cannot be created");
  }
  // One data folder for the store and for whoever asks the platform where it is.
  sky::SetDataPathOverride(options.dataDir);
  return 0;
}

// Headless draws nothing, unless a screenshot is asked for: then the same GL renderer draws
// into a hidden offscreen window.
bool OpensWindow(const PlayOptions& options) {
  return !options.headless || !options.screenshot.empty();
}

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// Without a display SDL falls back to a window no one sees, and the run would go on until killed.
// A driver asked for by name (SDL_VIDEODRIVER=offscreen for tests, kmsdrm on a console) is taken
// as asked. 0, or the exit code of the line printed.
int CheckDisplay(const PlayOptions& options) {
  if (options.headless || IsSet("SDL_VIDEODRIVER")) return 0;
  if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY")) {
    // A failure here is left to the window's own start, which says why.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (name != "offscreen" && name != "dummy") return 0;
  }
  return Fail(1,
              "no display to open a window on (DISPLAY and WAYLAND_DISPLAY reach none); "
              "use --headless");
}

int WindowFailure(const sky::Error& error) {
  return Fail(1, "cannot open a window (" + error.message +
                     "); use --headless, or SDL_VIDEODRIVER=offscreen for screenshots");
}

// 0, or the exit code of the line printed. `placement`: where a window run's window goes. The
// window cannot draw until CheckWindow has passed.
int OpenWindow(const PlayOptions& options, const std::optional<sky::WindowPlacement>& placement,
               std::unique_ptr<sky::GlRenderer>& gl) {
  if (!OpensWindow(options)) return 0;
  sky::WindowOptions window;
  window.width = options.width;
  window.height = options.height;
  window.hidden = options.headless;
  if (placement) {
    const sky::WindowPlacement& fitted = *placement;
    window.width = fitted.width;
    window.height = fitted.height;
    if (fitted.positioned) {
      window.x = fitted.x;
      window.y = fitted.y;
    }
    window.fullscreen = fitted.fullscreen;
  }
  auto opened = sky::GlRenderer::Open(window);
  if (!opened) return WindowFailure(opened.Error());
  gl = std::move(*opened);
  return 0;
}

// The renderer's checks of what it made as the window opened (see GlRenderer::Open): 0, or the
// exit code of the line printed; a window that cannot draw is closed.
int CheckWindow(std::unique_ptr<sky::GlRenderer>& gl) {
  if (!gl) return 0;
  if (sky::Result<void> ready = gl->Check(); !ready) {
    gl.reset();
    return WindowFailure(ready.Error());
  }
  return 0;
}

// Gives the engine its renderer (the window's, else the null one) and the screen to input; a
// window run gets the SDL platform too. A headless screenshot's renderer (`lastFrame`) waits
// for the end of the run: until then the run draws nothing, as fast as any headless run.
std::unique_ptr<SdlPlatform> AttachScreen(sky::Engine& engine, const PlayOptions& options,
                                          std::unique_ptr<sky::GlRenderer> gl,
                                          const sky::GlRenderer* lastFrame, ControlKeys& keys,
                                          float headlessDpi) {
  sky::Input& input = engine.System<sky::Input>();
  auto& render = engine.System<sky::RenderSystem>();
  std::unique_ptr<SdlPlatform> platform;
  if (lastFrame) {
    input.SetScreen(lastFrame->Width(), lastFrame->Height(), headlessDpi);
    render.SetRenderer(
        std::make_unique<sky::NullRenderer>(lastFrame->Width(), lastFrame->Height()));
  } else if (gl) {
    sky::GlWindow& window = gl->Window();
    render.SetRenderer(std::move(gl));
    if (!options.headless) platform = std::make_unique<SdlPlatform>(engine, window, keys);
    input.SetScreen(render.Width(), render.Height(), platform ? input.ScreenDpi() : headlessDpi);
  } else {
    render.SetRenderer(std::make_unique<sky::NullRenderer>(options.width, options.height));
    input.SetScreen(options.width, options.height, headlessDpi);
  }
  return platform;
}

// What the run leaves behind: screenshot, state dump, autoplay line, script failure. The exit
// code.
int FinishRun(sky::Engine& engine, const PlayOptions& options) {
  int exitCode = WriteSnapshot(engine, options) ? 0 : 1;
  if (const auto* recorder = engine.FindSystem<InputRecorder>(); recorder) {
    if (auto written = recorder->Write(options.record); !written) {
      sky::Log::Error("Recording: " + written.Error().message);
      exitCode = 1;
    }
  }
  const Autoplay& autoplay = RegisteredAutoplay();
  if (options.autoplay && autoplay.result) std::cout << autoplay.result(engine) << std::endl;
  if (const std::string broken = BrokenRun(engine); !broken.empty()) {
    std::cerr << "skyramp: " << broken << "\n";
    exitCode = 1;
  }
  if (const auto* player = engine.FindSystem<InputScriptPlayer>();
      player && !player->Failure().empty()) {
    std::cerr << "skyramp: " << player->Failure() << "\n";
    exitCode = 2;
  }
  return exitCode;
}

}  // namespace

bool RegisterAutoplay(Autoplay autoplay) {
  RegisteredAutoplay() = std::move(autoplay);
  return true;
}

bool RegisterRunCheck(RunCheck check) {
  RegisteredRunCheck() = std::move(check);
  return true;
}

namespace {

// A recording's seed holds unless --seed gives one; its screen sizes the run, its frame times
// time it.
void TakeRecordedRun(const InputScript& script, PlayOptions& options, float& headlessDpi,
                     std::vector<float>& frameTimes) {
  if (script.seed && !options.seed) {
    options.seed = script.seed;
    sky::Random::Seed(*script.seed);
  }
  if (script.screen) {
    options.width = script.screen->width;
    options.height = script.screen->height;
    headlessDpi = script.screen->dpi;
  }
  frameTimes = script.frameTimes;
}

// `sound`: the window run's sound device being opened (a headless run opens none).
void InstallSoundAndHaptics(sky::Engine& engine, const PlayOptions& options,
                            std::future<sky::Result<std::unique_ptr<sky::OpenAlDevice>>>& sound) {
  // Headless runs record the sounds only for a state dump to list; a window run falls back to
  // silence without a sound device.
  auto& audio = engine.System<sky::AudioSystem>();
  if (sound.valid())
    audio.SetDevice(sky::DeviceOrSilence(sound.get()));
  else if (!options.dumpState.empty())
    audio.SetDevice(std::make_unique<sky::NullAudioDevice>(sky::NullAudioDevice::Starts::Record));
  // Headless haptics are recorded (the state dump lists them) instead of rumbling a pad.
  if (options.headless)
    engine.System<sky::PlatformSystem>().SetHaptics(std::make_unique<sky::RecordingHaptics>());
}

// The engine's side of the start (framework, assets, sound, the scene), run while the window
// opens. The scene is built for the screen asked for (the window's own is set before the first
// frame) and starts only once the window is open and can draw (`windowReady`): a run that cannot
// show itself leaves no trace in the player's progress. False when the scene does not start.
// `placed`, when given, gets the window's stored placement as soon as the store is open.
bool LoadGame(sky::Engine& engine, const PlayOptions& options, const std::string& dataDir,
              std::future<sky::Result<std::unique_ptr<sky::OpenAlDevice>>>& sound,
              float headlessDpi, std::future<bool> windowReady,
              std::promise<sky::WindowPlacement>* placed) {
  try {
    InstallFramework(engine, dataDir);
  } catch (...) {
    if (placed) placed->set_exception(std::current_exception());
    throw;
  }
  if (placed) {
    sky::WindowPlacement defaults;
    defaults.width = options.width;
    defaults.height = options.height;
    placed->set_value(sky::LoadWindowPlacement(sky::SettingsStore::Current(), defaults));
  }
  sky::InstallJsonAssets(engine);
  engine.System<sky::Input>().SetScreen(options.width, options.height, headlessDpi);
  if (options.debugTools) SwitchOnDebugTools();
  return engine.LoadSceneNow(options.scene, [&] {
    // The scene is built while the sound device opens: no sound plays before its creation
    // moments, which follow.
    InstallSoundAndHaptics(engine, options, sound);
    // While the window still opens: the file's parse tree is freed by now.
    ReturnFreeMemory();
    return windowReady.get();
  });
}

// What a run keeps while its frames go on: in a page they run after RunPlay has returned, so the
// frame callbacks hold it. Members go in the reverse order of their declaration, as locals would.
struct Run {
  Run(const PlayOptions& options, Clock::time_point started) : options(options), started(started) {}
  const PlayOptions options;
  const Clock::time_point started;
  // The parts of the exit that run beside the rest (see FinishPlay), waited for once the engine
  // is gone.
  std::future<void> storeClosing, soundClosing;
  sky::Engine engine;
  ControlKeys keys;
  std::unique_ptr<sky::GlRenderer> lastFrame;
  std::unique_ptr<SdlPlatform> platform;
  Limits limits{-1, -1};
  InputRecorder* recorder = nullptr;
  int exitCode = 0;
};

// The sound device's close waits for its mixing thread to wake up, so it goes on a thread of its
// own as soon as the run has written its files; sources still playing stop, and the quit and
// destroy hooks play into silence.
void CloseSoundBeside(Run& run) {
  auto sound =
      run.engine.System<sky::AudioSystem>().SetDevice(std::make_unique<sky::NullAudioDevice>());
  run.soundClosing =
      sky::StartInBackground([sound = std::move(sound)]() mutable { sound.reset(); });
  // The close is the longest part of the exit: a new thread waits on this core until this one
  // sleeps or is preempted, though other cores are free, unless it is let run now.
  std::this_thread::yield();
}

// Once the objects are gone no game code is left to write a setting: the store's last write and
// close (file syncs) go on a thread of their own, beside the rest of the exit. A build without
// threads keeps it current, for main to close.
void CloseStoreBeside(Run& run) {
  if (sky::BackgroundLaunch() != std::launch::async) return;
  run.storeClosing = sky::StartInBackground(
      [store = sky::SettingsStore::TakeCurrent()]() mutable { store.reset(); });
}

// After the last frame: the headless screenshot's frame, then what the run leaves behind, then
// the end of every object (each destroy hook runs, while every system is still there); the
// renderer is left to the process end (see ProcessEnd.h). The exit code.
int FinishPlay(Run& run) {
  if (run.lastFrame) {
    auto& render = run.engine.System<sky::RenderSystem>();
    render.SetRenderer(std::move(run.lastFrame));
    render.OnRender();
  }
  const int exitCode = FinishRun(run.engine, run.options);
  CloseSoundBeside(run);
  // After the state dump: the dump shows what the game itself stored.
  if (run.platform)
    sky::SaveWindowPlacement(sky::SettingsStore::Current(), run.platform->Placement());
  run.engine.Quit();
  const std::size_t hooks = run.engine.DestroyEveryObject();
  sky::Log::Debug("Exit: " + std::to_string(hooks) + " destroy hooks run");
  CloseStoreBeside(run);
  // The pads let go; the window and its GL objects only hold memory now.
  run.platform.reset();
  LeaveToProcessEnd(run.engine.System<sky::RenderSystem>().SetRenderer(nullptr));
  return exitCode;
}

sky::FrameCallbacks WindowFrames(const std::shared_ptr<Run>& run) {
  sky::FrameCallbacks frames;
  frames.start = [run] {
    sky::EventPump& platform = *run->platform;
    if (run->limits.Reached(run->engine) || run->engine.QuitRequested() ||
        !BrokenRun(run->engine).empty())
      return sky::FrameStart::Stop;
    platform.Pump();
    if (platform.CloseRequested()) return sky::FrameStart::Stop;
    if (platform.Minimised()) {
      // The game stands still while minimised: no frames, and no time passes for it.
      platform.Pump(100);
      return sky::FrameStart::Pause;
    }
    return sky::FrameStart::Run;
  };
  frames.run = [run](float delta) {
    sky::Engine& engine = run->engine;
    if (run->recorder) run->recorder->Frame(delta);
    engine.RunFrame(delta);
    if (engine.Time().frameCount == 1) {
      ReportFirstFrame(engine, run->started);
      ReturnFreeMemory();
    }
    if (!BrokenRun(engine).empty()) return;  // the next start ends the run
    if (const SnapshotRequest asked = TakeSnapshotRequest(); asked != SnapshotRequest::None)
      WriteSnapshot(engine, run->options, asked == SnapshotRequest::StateAndPicture);
  };
  frames.finish = [run] {
    // With the first-frame line, this brackets the run: what follows is the exit alone.
    sky::Log::Info("Quit requested");
    run->exitCode = FinishPlay(*run);
  };
  frames.targetRate = [run] { return run->engine.Time().targetFrameRate; };
  return frames;
}

}  // namespace

int RunPlay(const PlayOptions& given) {
  const Clock::time_point started = Clock::now();
  if (const int failed = ApplyOptions(given)) return failed;
  PlayOptions options = given;
  const std::string dataDir = sky::DataPath();
  // The whole script is checked before anything runs.
  std::optional<InputScript> script;
  if (!options.inputScript.empty()) {
    auto loaded = InputScript::Load(options.inputScript);
    if (!loaded) return Fail(2, loaded.Error().message);
    script = std::move(*loaded);
  }
  float headlessDpi = kHeadlessDpi;
  std::vector<float> frameTimes;
  if (script) TakeRecordedRun(*script, options, headlessDpi, frameTimes);
  // Before the window shows: whoever sees it may ask for a snapshot at once.
  if (!options.headless && (!options.dumpState.empty() || !options.screenshot.empty()))
    ListenForSnapshotSignals();
  // SIGTERM and SIGINT end a headless run as closing the window ends a window run (SDL takes
  // them there); caught from here, a signal during the start ends the run after it.
  if (options.headless) ListenForEndSignals();
  // Before the sound device opens: a run that has no display to show itself on stops here.
  if (const int failed = CheckDisplay(options)) return failed;
  // The scene file is read and the sound device opened while the window opens (a headless run
  // opens no sound device).
  sky::PrefetchJsonScene(options.scene);
  std::future<sky::Result<std::unique_ptr<sky::OpenAlDevice>>> sound;
  if (!options.headless) sound = sky::StartInBackground(sky::OpenAlDevice::Open);

  // The window opens here (SDL's video calls stay on this thread) while the game loads in the
  // background; a run without a window loads here.
  const auto run = std::make_shared<Run>(options, started);
  sky::Engine& engine = run->engine;
  std::unique_ptr<sky::GlRenderer> gl;
  int windowFailed = 0;
  bool windowChecked = false;
  // Asking the renderer's checks waits for the GL driver (on a page, for the browser's GPU
  // process): a load on this thread asks only once the scene is built, so the GPU works on them
  // meanwhile. Either way before the scene's creation moments, so a window that cannot draw leaves
  // the player's progress as it was.
  const auto checkWindow = [&] {
    if (!windowChecked && !windowFailed) windowFailed = CheckWindow(gl);
    windowChecked = true;
    return windowFailed == 0;
  };
  const auto warmUp = [&] {
    if (gl && !options.headless) gl->WarmUp();
  };
  const std::launch loads = OpensWindow(options) ? sky::BackgroundLaunch() : std::launch::deferred;
  std::future<bool> loading;
  // Declared after `loading`, so it goes first when unwinding: an unset promise then fails the
  // loader's wait instead of leaving it waiting.
  std::promise<bool> windowOpened;
  std::future<bool> windowReady = loads == std::launch::async
                                      ? windowOpened.get_future()
                                      : std::async(std::launch::deferred, [&] {
                                          const bool ready = checkWindow();
                                          // While the scene's creation moments run.
                                          if (ready) warmUp();
                                          return ready;
                                        });
  // A window opens where the last one was left; a scripted run keeps its script's screen. The
  // placement comes from the load beside the window's opening: a load that runs only once asked
  // for (the web, where the canvas fills the page) has none to give before the window.
  std::promise<sky::WindowPlacement> placed;
  const bool restoresPlacement = !options.headless && !(script && script->screen) &&
                                 sky::BackgroundLaunch() == std::launch::async;
  loading = std::async(loads, LoadGame, std::ref(engine), std::cref(options), std::cref(dataDir),
                       std::ref(sound), headlessDpi, std::move(windowReady),
                       restoresPlacement ? &placed : nullptr);
  // While the store opens for the placement: the GL driver is the slowest part of the window.
  // A failure is the window's to report, as it opens.
  if (OpensWindow(options)) {
    if (options.headless) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    (void)sky::GlWindow::LoadDriver();
  }
  std::optional<sky::WindowPlacement> placement;
  if (restoresPlacement)
    placement = sky::FitToDisplays(placed.get_future().get(), sky::DisplayAreas());
  windowFailed = OpenWindow(options, placement, gl);
  if (loads == std::launch::async) {
    windowOpened.set_value(checkWindow());
    // While the scene's creation moments run.
    warmUp();
  }
  const bool loaded = loading.get();
  // A load that stopped before its scene was built never asked.
  checkWindow();
  if (windowFailed) return windowFailed;
  if (!loaded) return Fail(1, "cannot load the scene " + sky::Quoted(options.scene));

  if (gl && options.headless) run->lastFrame = std::move(gl);
  run->platform =
      AttachScreen(engine, options, std::move(gl), run->lastFrame.get(), run->keys, headlessDpi);
  if (run->platform && placement) run->platform->StartedAt(*placement);
  if (script) {
    if (auto checked = script->CheckTargets(engine); !checked)
      return Fail(2, checked.Error().message);
    engine.System<InputScriptPlayer>().Start(std::move(*script), &run->keys);
  }
  if (options.autoplay) RegisteredAutoplay().install(engine);
  if (!options.record.empty()) {
    const sky::Input& input = engine.System<sky::Input>();
    run->recorder = &engine.System<InputRecorder>();
    run->recorder->Begin(sky::Random::CurrentSeed(),
                         {input.ScreenWidth(), input.ScreenHeight(), input.ScreenDpi()});
  }

  Limits& limits = run->limits;
  limits = {options.frames, options.seconds};
  // An autoplayed run ends itself once the car has come to rest.
  if (options.headless && !options.autoplay && limits.frames < 0 && limits.seconds < 0)
    limits.frames = frameTimes.empty() ? kDefaultHeadlessFrames : int(frameTimes.size());
  if (!run->platform) {
    RunHeadless(engine, limits, frameTimes, run->recorder);
    return FinishPlay(*run);
  }
  sky::DriveFrames(WindowFrames(run));
  return run->exitCode;
}

}  // namespace skyramp
