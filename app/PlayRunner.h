#pragma once
// Plays the scene "Main": in a window paced to the target frame rate, or headless with fixed
// frame steps, with the scripted input, screenshot and state dump the command line asks for.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace CLI {
class App;
}
namespace sky {
class Engine;
}

namespace skyramp {

struct PlayOptions {
  bool headless = false;
  int frames = -1;      // -1: no frame limit (headless then runs 600 frames)
  double seconds = -1;  // -1: no time limit; else stop once this much unscaled time has run
  std::optional<std::uint32_t> seed;
  std::string dataDir;
  std::string assetsDir;
  std::string logLevel = "warning";
  std::string screenshot;
  std::string inputScript;
  std::string dumpState;
  std::string record;  // write the run's input here as an input script
  bool autoplay = false;
  bool debugTools = false;  // development builds: debug panel and frame-rate counter on
  std::string scene = "Main";
  int width = 540;
  int height = 960;
};

inline constexpr int kDefaultHeadlessFrames = 600;
// The longest --seconds: as long as the longest run a recording's `dt` lines can give (100000000
// frames of 10 seconds), so a run asked for a time ends.
inline constexpr double kMaxRunSeconds = 1e9;

// The built-in player behind --autoplay, supplied by the game from a file of app/ (the
// executable depends on the game, not the other way round). `install` runs once the scene has
// loaded, before the first frame; `result`, at exit, gives the one line the run prints.
struct Autoplay {
  std::function<void(sky::Engine&)> install;
  std::function<std::string(const sky::Engine&)> result;
};
bool RegisterAutoplay(Autoplay autoplay);

// A check of the game's state after every frame, supplied by the game: a line back means the
// run cannot go on (a car whose position is no longer a number). The run then ends, with its
// outputs written, the line on stderr and exit 1.
using RunCheck = std::function<std::string(const sky::Engine&)>;
bool RegisterRunCheck(RunCheck check);

// Declares the play options on the command line.
void AddPlayOptions(CLI::App& app, PlayOptions& options);

// The process exit code: 0, 1 when the run could not start or finish its outputs, 2 for bad
// input (options, script); the reason is one line on stderr.
int RunPlay(const PlayOptions& options);

}  // namespace skyramp
