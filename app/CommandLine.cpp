#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/AuthoringCommands.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/JsonAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace skyramp {
namespace {

struct PlayOptions {
  bool headless = false;
  int frames = -1;
  std::optional<std::uint32_t> seed;
  std::string logLevel = "info";
};

int Play(const PlayOptions& options) {
  sky::LogLevel level;
  if (!sky::Log::ParseLevel(options.logLevel, level)) {
    std::cerr << "skyramp: unknown log level '" << options.logLevel << "'\n";
    return 2;
  }
  sky::Log::SetMinimumLevel(level);
  if (options.seed) sky::Random::Seed(*options.seed);

  sky::Engine engine;
  sky::InstallJsonAssets(engine);
  if (!engine.LoadSceneNow("Main")) return 1;
  const float step = 1.0f / 60.0f;
  const int frames = options.frames >= 0 ? options.frames : 600;
  for (int i = 0; i < frames && !engine.QuitRequested(); ++i) engine.RunFrame(step);
  engine.Quit();
  return 0;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
  CLI::App app{"Skyramp: drive off the ramp, open the parachute, land on the best tile."};
  app.set_version_flag("--version", "skyramp 0.1");
  PlayOptions options;
  app.add_flag("--headless", options.headless, "No window, no audio device, null renderer");
  app.add_option("--frames", options.frames, "Run this many frames, then exit")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--seed", options.seed, "Seed of the shared random generator");
  app.add_option("--log-level", options.logLevel, "debug, info, warning or error");

  std::vector<std::string> validateFiles;
  CLI::App* validate = app.add_subcommand("validate", "Check scene, template and asset files");
  validate->add_option("FILE", validateFiles, "Files to check")
      ->required()
      ->check(CLI::ExistingFile);
  std::string bakeScene;
  CLI::App* bake =
      app.add_subcommand("bake", "Run the design-time steps of a scene and write it back");
  bake->add_option("SCENE", bakeScene, "Scene name (assets/scenes/NAME.json) or .json path")
      ->required();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);
    std::cerr << "skyramp: " << e.what() << "\n";
    return 2;
  }
  if (validate->parsed()) return RunValidate(validateFiles);
  if (bake->parsed()) {
    const bool isPath =
        bakeScene.size() > 5 && bakeScene.compare(bakeScene.size() - 5, 5, ".json") == 0;
    const std::string file = isPath ? bakeScene : sky::AssetPaths::SceneFile(bakeScene);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
      std::cerr << "skyramp: bake: no scene file " << sky::AssetPaths::Display(file) << "\n";
      return 2;
    }
    return RunBake(bakeScene);
  }
  return Play(options);
}

}  // namespace skyramp
