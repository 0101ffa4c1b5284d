#pragma once
// The skyramp command line: play (window or headless) and the authoring commands.
#include <functional>

namespace skyramp {
int RunCommandLine(int argc, char** argv);
// Runs `run` and returns its exit code; an exception that nothing else caught becomes one error
// line on stderr and exit code 1.
int ExitCodeOf(const std::function<int()>& run);
}  // namespace skyramp
