/*
 * Runs a command through the shell and brings back its exit code and both output streams.
 * RunSkyramp only builds the game's command line; RunShell does the work, sending each stream to
 * its own file and reading it back once the command has ended.
 */
#include "tests/e2e/ProgramRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace skyramp_test {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::ostream& operator<<(std::ostream& to, const ProgramRun& run) {
  return to << "\n$ " << run.command << "\nexit code " << run.exitCode << "\n--- stdout\n"
            << run.out << "--- stderr\n"
            << run.err << "---\n";
}

ProgramRun RunShell(const std::string& command, const std::filesystem::path& folder) {
  // Unique per call: a test may start several programs, or one from several threads.
  static std::atomic<unsigned> calls{0};
  const std::string name = "run" + std::to_string(::getpid()) + "_" + std::to_string(calls++);
  const auto out = folder / (name + ".stdout");
  const auto err = folder / (name + ".stderr");
  ProgramRun run;
  run.command = command;
  // The parentheses make the redirections cover the whole command line, so with "a; b" the output
  // of both is kept.
  const std::string kept = "(" + command + ") >'" + out.string() + "' 2>'" + err.string() + "'";
  const int status = std::system(kept.c_str());
  // When no shell could be started the exit code stays -1. A shell ended by signal 11 gives 139.
  if (status != -1 && WIFEXITED(status))
    run.exitCode = WEXITSTATUS(status);
  else if (status != -1 && WIFSIGNALED(status))
    run.exitCode = 128 + WTERMSIG(status);
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  std::error_code ignored;
  std::filesystem::remove(out, ignored);
  std::filesystem::remove(err, ignored);
  return run;
}

ProgramRun RunSkyramp(const std::string& args, const std::filesystem::path& folder,
                      const std::string& env) {
  // `env` comes after the defaults because the shell lets the last assignment of a name win.
  return RunShell(
      "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " + env + " '" + SKYRAMP_BINARY + "' " + args,
      folder);
}

}  // namespace skyramp_test
