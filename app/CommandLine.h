#pragma once
// The skyramp command line: play (window or headless) and the authoring commands.
namespace skyramp {
int RunCommandLine(int argc, char** argv);
}
