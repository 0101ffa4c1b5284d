// Peak resident size (informational INFO lines, no target): of a 100,000-frame headless run of
// Main, and of 1,000 reloads of Main. Each is measured in a child process of its own, so the
// two peaks do not mix.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "app/PlayRunner.h"
#include "engine/assets/JsonAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Input.h"

namespace {

// The child's peak resident size in kB, or -1 when it failed.
long PeakKbOf(const std::function<int()>& run) {
  const pid_t child = fork();
  if (child == 0) _exit(run());
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return usage.ru_maxrss;
}

int HeadlessFrames() {
  skyramp::PlayOptions options;
  options.headless = true;
  options.frames = 100000;
  options.logLevel = "error";
  options.dataDir = "/tmp/skyramp-peak-memory-" + std::to_string(::getpid());
  const int result = skyramp::RunPlay(options);
  std::error_code ignored;
  std::filesystem::remove_all(options.dataDir, ignored);
  return result;
}

int Reloads() {
  sky::Log::SetConsoleEnabled(false);
  sky::Engine engine;
  sky::InstallJsonAssets(engine);
  engine.System<sky::Input>().SetScreen(540, 960, 160);
  for (int n = 0; n < 1000; ++n) {
    engine.LoadScene("Main");
    engine.RunFrames(30, 1.0f / 60);
  }
  engine.Quit();
  return 0;
}

}  // namespace

int main() {
  std::printf("INFO peak_rss_headless_100000_frames %ld kB\n", PeakKbOf(HeadlessFrames));
  std::printf("INFO peak_rss_1000_reloads %ld kB\n", PeakKbOf(Reloads));
  return 0;
}
