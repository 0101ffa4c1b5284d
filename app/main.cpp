/*
 * Runs the command line and turns its outcome into the exit code.
 */
#include "app/CommandLine.h"

int main(int argc, char** argv) {
  return skyramp::ExitCodeOf([&] { return skyramp::RunCommandLine(argc, argv); });
}
