// What a player waits for, in `skyramp --frames 60` in a window on the offscreen video driver,
// against a bare SDL program that opens the same GL ES window (size, surface settings) and the
// same framebuffer (multisampled colour and depth, resolve target, shadow map), clears it and
// presents once: process start to the first frame on screen, and the quit request to process
// end. Both programs write a line (to standard error) once their first frame is shown and once
// they are asked to quit; the time to each line and to the process end is measured. The peak
// resident memory of the same runs is compared as well, and that of a headless run reported.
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
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/RatioReport.h"
#include "engine/platform/WindowPlacement.h"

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

// The lines both programs write (to standard error): once their first frame is on screen, and
// once they are asked to quit.
constexpr std::string_view kFirstFrameLine = "First frame on screen";
constexpr std::string_view kQuitLine = "Quit requested";

struct Timeline {
  double firstFrame = -1;  // seconds from the start to the first-frame line
  double exit = -1;        // seconds from the quit line to the process end
  long peakKb = 0;
};

// Runs the program to its end, noting when its lines appear. False when it failed or wrote
// either line not.
bool Follow(const std::vector<std::string>& command, Timeline& timeline) {
  int lines[2];
  if (pipe(lines) != 0) return false;
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const pid_t pid = Start(command, lines[1], lines[0]);
  close(lines[1]);
  std::optional<Clock::time_point> shown, quit;
  std::string seen;
  char buffer[4096];
  for (ssize_t n; pid >= 0 && (n = read(lines[0], buffer, sizeof buffer)) > 0;) {
    if (quit) continue;
    seen.append(buffer, std::size_t(n));
    if (!shown && seen.find(kFirstFrameLine) != std::string::npos) shown = Clock::now();
    if (seen.find(kQuitLine) != std::string::npos) quit = Clock::now();
  }
  close(lines[0]);
  const bool succeeded = Succeeded(pid, &timeline.peakKb);
  const auto ended = Clock::now();
  if (!succeeded || !shown || !quit) return false;
  timeline.firstFrame = std::chrono::duration<double>(*shown - start).count();
  timeline.exit = std::chrono::duration<double>(ended - *quit).count();
  return true;
}

// The latest run of each program, for the figures of the round.
std::map<std::string, Timeline> g_latest;

void TimeRuns(benchmark::State& state, const char* name, const std::vector<std::string>& command) {
  for (auto _ : state) {
    Timeline timeline;
    if (!Follow(command, timeline)) {
      state.SkipWithError((command[0] + " failed or wrote no first-frame or quit line").c_str());
      return;
    }
    state.SetIterationTime(timeline.firstFrame);
    g_latest[name] = timeline;
  }
}

constexpr const char* kOurs = "BM_SkyrampFirstFrame/manual_time";
constexpr const char* kBare = "BM_BareWindowClear/manual_time";

void BM_SkyrampFirstFrame(benchmark::State& state) {
  TimeRuns(state, kOurs,
           {g_skyramp, "--frames", "60", "--data-dir", g_data, "--log-level", "info"});
}
BENCHMARK(BM_SkyrampFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_BareWindowClear(benchmark::State& state) {
  TimeRuns(state, kBare, {g_self, "--bare-window"});
}
BENCHMARK(BM_BareWindowClear)->Unit(benchmark::kMillisecond)->UseManualTime();

// The game's surface: GlWindow's attributes and flags, GlRenderer's framebuffer and shadow map.
constexpr int kSamples = 4;
constexpr int kShadowSize = 1024;

GLuint Renderbuffer(int samples, GLenum format, int width, int height) {
  GLuint rb = 0;
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
  return rb;
}

// The baseline program: the game's kind of window and framebuffer, one clear of each, one swap.
int BareWindow() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  // The game's default window, shrunk to the display as the game shrinks it.
  const sky::WindowPlacement size = sky::FitToDisplays({}, sky::DisplayAreas());
  SDL_Window* window = SDL_CreateWindow(
      "bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
      SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!window) return 1;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return 1;
  SDL_GL_SetSwapInterval(0);
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window, &width, &height);

  GLuint shadow = 0, shadowFbo = 0, fbo = 0, resolveFbo = 0;
  glGenTextures(1, &shadow);
  glBindTexture(GL_TEXTURE_2D, shadow);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glGenFramebuffers(1, &shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow, 0);
  glClear(GL_DEPTH_BUFFER_BIT);
  const GLuint color = Renderbuffer(kSamples, GL_RGBA8, width, height);
  const GLuint depth = Renderbuffer(kSamples, GL_DEPTH_COMPONENT24, width, height);
  const GLuint resolve = Renderbuffer(0, GL_RGBA8, width, height);
  glGenFramebuffers(1, &resolveFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolve);
  glClear(GL_COLOR_BUFFER_BIT);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  glClearColor(0.2f, 0.5f, 0.9f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  glFinish();
  std::fprintf(stderr, "%s\n", kFirstFrameLine.data());

  std::fprintf(stderr, "%s\n", kQuitLine.data());
  for (GLuint f : {fbo, resolveFbo, shadowFbo}) glDeleteFramebuffers(1, &f);
  for (GLuint rb : {color, depth, resolve}) glDeleteRenderbuffers(1, &rb);
  glDeleteTextures(1, &shadow);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

std::vector<double> g_exitRatios, g_memoryRatios;

// After each pair of runs: the exit and the memory of the round.
void NoteRound(const std::string& ran) {
  if (ran != kBare || !g_latest.count(kOurs) || !g_latest.count(kBare)) return;
  const Timeline& ours = g_latest[kOurs];
  const Timeline& bare = g_latest[kBare];
  if (bare.exit > 0) g_exitRatios.push_back(ours.exit / bare.exit);
  if (bare.peakKb > 0) g_memoryRatios.push_back(double(ours.peakKb) / double(bare.peakKb));
  std::printf("INFO round exit_ms %.1f vs %.1f, peak_memory_mb %.1f vs %.1f\n", ours.exit * 1e3,
              bare.exit * 1e3, ours.peakKb / 1024.0, bare.peakKb / 1024.0);
  g_latest.clear();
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
  long headlessKb = 0;
  if (Succeeded(Start({g_skyramp, "--frames", "60", "--headless", "--data-dir", g_data,
                       "--log-level", "error"}),
                &headlessKb))
    std::printf("INFO peak_memory_headless_mb %.1f\n", headlessKb / 1024.0);
  else
    std::printf("INFO peak_memory_headless_mb unavailable\n");
  const int status =
      bench::RunWithRatios(argc, argv, {{"startup_first_frame", kOurs, kBare, 1.5}}, NoteRound);
  bench::PrintMedian("exit_after_quit", g_exitRatios, 2.0);
  bench::PrintMedian("peak_memory_windowed", g_memoryRatios, 1.5);
  std::error_code ec;
  std::filesystem::remove_all(g_data, ec);
  return status;
}
