// From process start to the first presented frame of the Main scene (`skyramp --frames 1` in a
// window on the offscreen video driver), against a bare SDL program that opens the same kind of
// GL ES window, clears it once and presents. Both say when their frame is drawn and shown (after
// the swap, once the driver has finished), and the time to that line is measured. Also reports the
// peak memory of a windowed and of a headless run.
#include <SDL.h>
#include <epoxy/gl.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/RatioReport.h"

extern char** environ;

namespace {

std::string g_self, g_skyramp, g_data;

// Starts a program with its output discarded and, when `errorsTo` is given, its standard error
// sent there (the descriptor `closeInChild` is closed in it). The process id, or -1.
pid_t Start(const std::vector<std::string>& command, int errorsTo = -1, int closeInChild = -1) {
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (errorsTo >= 0) posix_spawn_file_actions_adddup2(&actions, errorsTo, 2);
  if (closeInChild >= 0) posix_spawn_file_actions_addclose(&actions, closeInChild);
  pid_t pid = 0;
  const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return started == 0 ? pid : -1;
}

// Waits for a started program; true when it exited with 0. Its peak resident memory in kB
// through `peakKb`.
bool Succeeded(pid_t pid, long* peakKb = nullptr) {
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return false;
  if (peakKb) *peakKb = usage.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The line both programs write (to standard error) once their first frame is on screen.
constexpr std::string_view kFirstFrameLine = "First frame on screen";

// Seconds from starting the program to its first-frame line; the program then runs to its end
// uncounted (its teardown is no part of the start). Negative when it failed or wrote no line.
double SecondsToFirstFrame(const std::vector<std::string>& command) {
  int lines[2];
  if (pipe(lines) != 0) return -1;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = Start(command, lines[1], lines[0]);
  close(lines[1]);
  double seconds = -1;
  std::string seen;
  char buffer[4096];
  for (ssize_t n; pid >= 0 && (n = read(lines[0], buffer, sizeof buffer)) > 0;) {
    if (seconds >= 0) continue;
    seen.append(buffer, std::size_t(n));
    if (seen.find(kFirstFrameLine) != std::string::npos)
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  close(lines[0]);
  return Succeeded(pid) ? seconds : -1;
}

void TimeRuns(benchmark::State& state, const std::vector<std::string>& command) {
  for (auto _ : state) {
    const double seconds = SecondsToFirstFrame(command);
    if (seconds < 0) {
      state.SkipWithError((command[0] + " failed or showed no first frame").c_str());
      return;
    }
    state.SetIterationTime(seconds);
  }
}

void BM_SkyrampFirstFrame(benchmark::State& state) {
  TimeRuns(state, {g_skyramp, "--frames", "1", "--data-dir", g_data, "--log-level", "info"});
}
BENCHMARK(BM_SkyrampFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_BareWindowClear(benchmark::State& state) {
  TimeRuns(state, {g_self, "--bare-window"});
}
BENCHMARK(BM_BareWindowClear)->Unit(benchmark::kMillisecond)->UseManualTime();

// The baseline program: a GL ES 3 window, one clear, one swap.
int BareWindow() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540,
                                        960, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) return 1;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return 1;
  glClearColor(0.2f, 0.5f, 0.9f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  glFinish();
  std::fprintf(stderr, "%s\n", kFirstFrameLine.data());
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--bare-window") == 0) return BareWindow();
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  g_self = std::filesystem::canonical("/proc/self/exe").string();
  g_skyramp = (std::filesystem::path(g_self).parent_path() / "skyramp").string();
  g_data = (std::filesystem::temp_directory_path() /
            ("skyramp_startup_bench_" + std::to_string(getpid())))
               .string();
  for (const char* mode : {"windowed", "headless"}) {
    std::vector<std::string> command = {g_skyramp, "--frames",    "60",   "--data-dir",
                                        g_data,    "--log-level", "error"};
    if (std::strcmp(mode, "headless") == 0) command.push_back("--headless");
    long peak = 0;
    if (Succeeded(Start(command), &peak))
      std::printf("INFO peak_memory_%s_mb %.1f\n", mode, peak / 1024.0);
    else
      std::printf("INFO peak_memory_%s_mb unavailable\n", mode);
  }
  const int status =
      bench::RunWithRatios(argc, argv,
                           {{"startup_first_frame", "BM_SkyrampFirstFrame/manual_time",
                             "BM_BareWindowClear/manual_time", 3.0}});
  std::error_code ec;
  std::filesystem::remove_all(g_data, ec);
  return status;
}
