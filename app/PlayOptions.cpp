/*
 * Declares the play options on a CLI11 app and stores what is parsed in the caller's PlayOptions.
 * Number options arrive as raw text and go through the two range-checked readers, which throw an
 * OptionError on bad input; the rest are bound to their fields directly. The parser keeps
 * references to `options`, so the object must outlive the parse. Paths and the log level are only
 * stored here: RunPlay checks them before the run starts.
 */
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "app/OptionError.h"
#include "app/PlayRunner.h"
#include "engine/core/FloatText.h"
#include "engine/core/Quoted.h"

namespace skyramp {
namespace {

// Numbers are read as decimal only (a leading zero is no octal prefix), and every number option
// refuses bad text with the same wording, not the parser library's.
OptionError NotInRange(const std::string& option, const std::string& kind, const std::string& limit,
                       const std::string& text) {
  return OptionError(option + ": must be " + kind + " from 0 to " + limit + ", got " +
                     sky::Quoted(text));
}

std::uint64_t WholeNumber(const std::string& option, const std::string& text, std::uint64_t limit) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // A number past 64 bits leaves `value` at 0, which would pass the limit, so the error code has
  // to be tested too. `stop != end` refuses trailing text such as "12x"; a sign or leading space
  // already fails to parse.
  if (text.empty() || error != std::errc() || stop != end || value > limit)
    throw NotInRange(option, "a whole number", std::to_string(limit), text);
  return value;
}

double RealNumber(const std::string& option, const std::string& text, double limit,
                  const std::string& limitText) {
  const std::optional<double> value = sky::ParseDouble(text);
  // NaN compares false with both bounds, so only the finite test catches it.
  if (!value || !std::isfinite(*value) || *value < 0 || *value > limit)
    throw NotInRange(option, "a number", limitText, text);
  return *value;
}

}  // namespace

void AddPlayOptions(CLI::App& app, PlayOptions& options) {
  app.add_flag("--headless", options.headless, "No window, no audio device, null renderer");
  app.add_option_function<std::string>(
         "--frames",
         [&options](const std::string& text) {
           // The limit makes the cast lossless: 2147483648 is refused, not wrapped to a negative
           // count, which the run would take as no limit. 0 is accepted and ends the run before
           // its first frame.
           options.frames =
               static_cast<int>(WholeNumber("--frames", text, std::numeric_limits<int>::max()));
         },
         "Run this many frames, then exit")
      ->type_name("N");
  app.add_option_function<std::string>(
         "--seconds",
         [&options](const std::string& text) {
           // The last argument is the limit as the error message shows it; keep it in step with
           // kMaxRunSeconds.
           options.seconds = RealNumber("--seconds", text, kMaxRunSeconds, "1000000000");
         },
         "Run this many seconds (unscaled time), then exit")
      ->type_name("T");
  app.add_option_function<std::string>(
         "--seed",
         [&options](const std::string& text) {
           // Even a seed of 0 counts as given, so it wins over the seed of a replayed recording.
           options.seed = static_cast<std::uint32_t>(WholeNumber("--seed", text, UINT32_MAX));
         },
         "Seed of the shared random generator")
      ->type_name("S");
  app.add_option("--data-dir", options.dataDir, "Folder of the settings store");
  app.add_option("--assets", options.assetsDir, "Asset root (scenes/, templates/, Resources/)");
  // Repeating the option is allowed, and the last value holds.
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
