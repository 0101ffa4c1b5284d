/*
 * Turns the arguments into one of four runs: validate, bake, manifest, or play when none of these
 * commands was given. RunCommandLine declares options and commands first, because parsing writes
 * into the local variables bound to them, then sets the asset root for the commands and hands over
 * to the matching Run function. Arguments that fail to parse end in exit code 2. ExitCodeOf is a
 * separate guard that turns an escaped exception into exit code 1.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/AssetRoot.h"
#include "app/AuthoringCommands.h"
#include "app/ManifestCommand.h"
#include "app/OptionError.h"
#include "app/PlayRunner.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/JsonAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Quoted.h"
#include "engine/core/Random.h"

namespace skyramp {
int RunCommandLine(int argc, char** argv) {
  CLI::App app{"Skyramp: drive off the ramp, open the parachute, land on the best tile."};
  app.set_version_flag("--version", std::string("skyramp ") + SKYRAMP_VERSION);
  PlayOptions options;
  AddPlayOptions(app, options);

  std::vector<std::string> validateFiles;
  CLI::App* validate = app.add_subcommand("validate", "Check scene, template and asset files");
  // ExistingFile is checked during parsing, so a missing file ends with exit code 2 before
  // RunValidate is called.
  validate->add_option("FILE", validateFiles, "Files to check")
      ->required()
      ->check(CLI::ExistingFile);
  std::string bakeScene;
  CLI::App* bake =
      app.add_subcommand("bake", "Run the design-time steps of a scene and write it back");
  bake->add_option("SCENE", bakeScene, "Scene name (assets/scenes/NAME.json) or .json path")
      ->required();
  std::string manifestFile;
  CLI::App* manifest =
      app.add_subcommand("manifest", "Read or edit the project's Android manifest");
  manifest->footer(ManifestUsage());
  manifest->add_option("--file", manifestFile, "Manifest file (default: the project's)");
  // Everything from the verb on is the verb's (a value may start with '-').
  manifest->prefix_command();
  manifest->allow_extras();
  // --assets (and the other main options) may also follow the command's name.
  validate->fallthrough();
  bake->fallthrough();
  try {
    app.parse(argc, argv);
  } catch (const OptionError& e) {
    std::cerr << "skyramp: " << e.what() << "\n";
    return 2;
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help and --version as exceptions with exit code 0; app.exit prints their
    // text and returns that 0.
    if (e.get_exit_code() == 0) return app.exit(e);
    // The library's messages hold the arguments as given.
    std::cerr << "skyramp: " << sky::Printable(e.what()) << "\n";
    return 2;
  }
  // The root has to be current before a command runs. ApplyAssetRoot returns 0 on success, so only
  // a failure code leaves here.
  if (validate->parsed() || bake->parsed() || manifest->parsed())
    if (const int failed = ApplyAssetRoot(options.assetsDir, AssetRootUse::Authoring))
      return failed;
  if (validate->parsed()) return RunValidate(validateFiles);
  if (bake->parsed()) return RunBake(bakeScene);
  // remaining() gives the arguments that the manifest command left unparsed: the verb and what
  // follows it.
  if (manifest->parsed()) return RunManifest(manifestFile, manifest->remaining());
  // The built-in player drives the game directly, not through the input a recording keeps.
  if (options.autoplay && !options.record.empty()) {
    std::cerr << "skyramp: --record cannot record an --autoplay run (the built-in player's moves "
                 "are not input); to see the run again, repeat --autoplay with the same --seed\n";
    return 2;
  }
  return RunPlay(options);
}

int ExitCodeOf(const std::function<int()>& run) {
  try {
    return run();
  } catch (const std::exception& e) {
    std::cerr << "skyramp: unexpected error: " << sky::Printable(e.what()) << "\n";
  } catch (...) {
    std::cerr << "skyramp: unexpected error\n";
  }
  // Both handlers above fall through to this line; a normal run has already returned its own code.
  return 1;
}

}  // namespace skyramp
