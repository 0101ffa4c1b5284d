#include "app/PlayRunner.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/ControlKeys.h"
#include "app/DebugToolsSwitch.h"
#include "app/InputScript.h"
#include "app/SdlPlatform.h"
#include "app/StateDump.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/JsonAssets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/DataPath.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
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

void RunHeadless(sky::Engine& engine, const Limits& limits) {
  while (!limits.Reached(engine) && !engine.QuitRequested()) {
    const int fps = engine.Time().targetFrameRate;
    engine.RunFrame(fps > 0 ? 1.0f / float(fps) : 1.0f / 60.0f);
  }
}

void RunWindow(sky::Engine& engine, SdlPlatform& platform, const Limits& limits) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  while (!limits.Reached(engine) && !engine.QuitRequested()) {
    platform.Pump();
    if (platform.CloseRequested()) break;
    if (platform.Minimised()) {
      // The game stands still while minimised: no frames, and no time passes for it.
      platform.Pump(100);
      last = Clock::now();
      continue;
    }
    const int fps = engine.Time().targetFrameRate > 0 ? engine.Time().targetFrameRate : 60;
    const auto period = std::chrono::duration<double>(1.0 / fps);
    auto now = Clock::now();
    if (now - last < period) {
      std::this_thread::sleep_for(period - (now - last));
      now = Clock::now();
    }
    const float delta = std::chrono::duration<float>(now - last).count();
    last = now;
    engine.RunFrame(delta);
  }
}

}  // namespace

bool RegisterAutoplay(Autoplay autoplay) {
  RegisteredAutoplay() = std::move(autoplay);
  return true;
}

int RunPlay(const PlayOptions& options) {
  sky::LogLevel level;
  if (!sky::Log::ParseLevel(options.logLevel, level))
    return Fail(2, "unknown log level '" + options.logLevel + "' (debug, info, warning, error)");
  sky::Log::SetMinimumLevel(level);
  if (options.seed) sky::Random::Seed(*options.seed);

  std::error_code ec;
  if (!options.assetsDir.empty()) {
    if (!std::filesystem::is_directory(options.assetsDir, ec))
      return Fail(2, options.assetsDir + ": --assets is not a folder");
    sky::AssetPaths::SetRoot(options.assetsDir);
  }
  if (!options.dataDir.empty()) {
    std::filesystem::create_directories(options.dataDir, ec);
    if (!std::filesystem::is_directory(options.dataDir, ec))
      return Fail(2, options.dataDir + ": --data-dir is not a folder and cannot be created");
  }
  // One data folder for the store and for whoever asks the platform where it is.
  sky::SetDataPathOverride(options.dataDir);
  const std::string dataDir = sky::DataPath();

  for (const auto& [option, path] :
       {std::pair{"--screenshot", &options.screenshot}, {"--dump-state", &options.dumpState}})
    if (!path->empty() && std::filesystem::is_directory(*path, ec))
      return Fail(2, *path + ": " + option + " is a folder, not a file");

  const Autoplay& autoplay = RegisteredAutoplay();
  if (options.autoplay && !autoplay.install)
    return Fail(2, "--autoplay: this build has no built-in player");

  // The whole script is checked before anything runs.
  std::optional<InputScript> script;
  if (!options.inputScript.empty()) {
    std::string error;
    script = InputScript::Load(options.inputScript, error);
    if (!script) return Fail(2, error);
  }

  // Headless draws nothing, unless a screenshot is asked for: then the same GL renderer draws
  // into a hidden offscreen window.
  std::unique_ptr<sky::GlRenderer> gl;
  if (!options.headless || !options.screenshot.empty()) {
    if (options.headless) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    sky::WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.hidden = options.headless;
    std::string error;
    gl = sky::GlRenderer::Create(window, &error);
    if (!gl)
      return Fail(1, "cannot open a window (" + error +
                         "); use --headless, or SDL_VIDEODRIVER=offscreen for screenshots");
  }

  int exitCode = 0;
  {
    sky::Engine engine;
    InstallFramework(engine, dataDir);
    sky::InstallJsonAssets(engine);
    sky::Input& input = engine.System<sky::Input>();
    // Headless runs open no sound device; a window run falls back to silence without one.
    if (!options.headless) engine.System<sky::AudioSystem>().SetDevice(sky::OpenAudioDevice());
    // Headless haptics are recorded (the state dump lists them) instead of rumbling a pad.
    if (options.headless)
      engine.System<sky::PlatformSystem>().SetHaptics(std::make_unique<sky::RecordingHaptics>());
    ControlKeys keys;
    std::unique_ptr<SdlPlatform> platform;
    auto& render = engine.System<sky::RenderSystem>();
    // A headless screenshot needs only the last frame: the run draws nothing (as fast as any
    // headless run), then the GL renderer draws the final state once.
    std::unique_ptr<sky::GlRenderer> lastFrame;
    if (gl && options.headless) {
      input.SetScreen(gl->Width(), gl->Height(), kHeadlessDpi);
      render.SetRenderer(std::make_unique<sky::NullRenderer>(gl->Width(), gl->Height()));
      lastFrame = std::move(gl);
    } else if (gl) {
      sky::GlWindow& window = gl->Window();
      render.SetRenderer(std::move(gl));
      if (!options.headless) platform = std::make_unique<SdlPlatform>(engine, window, keys);
      input.SetScreen(render.Width(), render.Height(), platform ? input.ScreenDpi() : kHeadlessDpi);
    } else {
      render.SetRenderer(std::make_unique<sky::NullRenderer>(options.width, options.height));
      input.SetScreen(options.width, options.height, kHeadlessDpi);
    }

    if (options.debugTools) SwitchOnDebugTools();
    if (!engine.LoadSceneNow(options.scene))
      return Fail(1, "cannot load the scene '" + options.scene + "'");
    if (script) {
      std::string error;
      if (!script->CheckTargets(engine, error)) return Fail(2, error);
      engine.System<InputScriptPlayer>().Start(std::move(*script), &keys);
    }

    if (options.autoplay) autoplay.install(engine);

    Limits limits{options.frames, options.seconds};
    // An autoplayed run ends itself once the car has come to rest.
    if (options.headless && !options.autoplay && limits.frames < 0 && limits.seconds < 0)
      limits.frames = kDefaultHeadlessFrames;
    if (platform)
      RunWindow(engine, *platform, limits);
    else
      RunHeadless(engine, limits);
    if (lastFrame) {
      render.SetRenderer(std::move(lastFrame));
      render.OnRender();
    }

    std::string error;
    if (!options.screenshot.empty() && !render.SaveScreenshot(options.screenshot, &error)) {
      sky::Log::Error("Screenshot: " + error);
      exitCode = 1;
    }
    if (!options.dumpState.empty() && !StateDump::Write(options.dumpState, engine, error)) {
      sky::Log::Error("State dump: " + error);
      exitCode = 1;
    }
    if (options.autoplay && autoplay.result) std::cout << autoplay.result(engine) << std::endl;
    if (const auto* player = engine.FindSystem<InputScriptPlayer>();
        player && !player->Failure().empty()) {
      std::cerr << "skyramp: " << player->Failure() << "\n";
      exitCode = 2;
    }
    engine.Quit();
  }
  return exitCode;
}

}  // namespace skyramp
