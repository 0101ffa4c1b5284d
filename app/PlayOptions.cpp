/*
 * Ties the command-line options of a play run to the fields of a PlayOptions, which CLI11 fills
 * when it parses, so that object must outlive the parse. An option left out keeps its field's
 * value, so the defaults come from PlayOptions.
 */
#include <CLI/CLI.hpp>

#include <cmath>

#include "app/PlayRunner.h"

namespace skyramp {
namespace {

// CLI11's own non-negative check names the largest double in its message, and lets nan and
// inf through (a run limited by them never ends).
const CLI::Validator kNotNegative(
    [](std::string& text) -> std::string {
      double value = 0;
      // `abc` fails the cast, `-1` the sign test. nan needs the finite test, since nan < 0 is
      // false.
      if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value) || value < 0)
        return "'" + text + "' must be a number, 0 or more";
      // To CLI11 an empty string means the value passed.
      return {};
    },
    "NONNEGATIVE");

}  // namespace

void AddPlayOptions(CLI::App& app, PlayOptions& options) {
  app.add_flag("--headless", options.headless, "No window, no audio device, null renderer");
  // 0 is accepted and ends the run before its first frame; RunPlay reads a negative field as no
  // limit.
  app.add_option("--frames", options.frames, "Run this many frames, then exit")
      ->check(kNotNegative);
  app.add_option("--seconds", options.seconds, "Run this many seconds (unscaled time), then exit")
      ->check(kNotNegative);
  app.add_option("--seed", options.seed, "Seed of the shared random generator");
  app.add_option("--data-dir", options.dataDir, "Folder of the settings store");
  app.add_option("--assets", options.assetsDir, "Asset root (scenes/, templates/, Resources/)");
  // A repeated option is normally an error in CLI11; here the last one wins, so `debug` then
  // `error` gives `error`. The name itself is checked later, in ApplyOptions.
  app.add_option("--log-level", options.logLevel, "debug, info, warning or error")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.add_option("--screenshot", options.screenshot, "Write the last frame as PNG at exit");
  app.add_option("--input-script", options.inputScript,
                 "Timed input actions (docs/input-script.md)");
  app.add_option("--record", options.record,
                 "Write the run's input (seed, screen, frame times, actions) as an input script");
  app.add_option("--dump-state", options.dumpState, "Write a JSON snapshot of the state at exit");
  app.add_flag("--debug-tools", options.debugTools,
               "Development builds: show the game-loop debug panel and the frame-rate counter");
  app.add_flag("--autoplay", options.autoplay,
               "A built-in player drives the run and prints its result at exit");
}

}  // namespace skyramp
