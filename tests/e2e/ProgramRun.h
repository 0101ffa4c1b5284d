#pragma once
// Starting the skyramp binary (or any program) from a test: what it printed is kept, and a failed
// expectation prints it with `<< run`, so a failure that happens once shows its cause.
#include <filesystem>
#include <ostream>
#include <string>

namespace skyramp_test {

struct ProgramRun {
  std::string command;
  int exitCode = -1;  // 128 + the signal, as a shell gives it, when a signal ended the program
  std::string out;
  std::string err;
};

// The command, its exit code and everything it printed.
std::ostream& operator<<(std::ostream& to, const ProgramRun& run);

// Runs the shell command line `command` with its standard output and error kept in files in
// `folder` (which must exist).
ProgramRun RunShell(const std::string& command, const std::filesystem::path& folder);

// The skyramp binary headless-ready (offscreen video, the null sound driver), with `env` (shell
// words before the program: NAME=VALUE ..., or `env -u NAME`) over those and `args` as shell
// words.
ProgramRun RunSkyramp(const std::string& args, const std::filesystem::path& folder,
                      const std::string& env = "");

}  // namespace skyramp_test
