// Peak resident size (informational INFO lines, no target): of a 100,000-frame headless run of
// Main, of 1,000 reloads of Main, and of a window run of Main (60 frames on the offscreen video
// driver) told apart by part. Each is measured in a child process of its own, so the peaks do
// not mix.
#include <LinearMath/btAlignedAllocator.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "app/PlayRunner.h"
#include "engine/assets/JsonAssets.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextRasterizer.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Input.h"
#include "framework/FrameworkSetup.h"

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

// Bullet's allocations, counted: each block carries its size in front.
std::atomic<long> g_physicsBytes{0};
void* CountedAlloc(std::size_t size) {
  auto* block = static_cast<std::size_t*>(std::malloc(size + 16));
  if (!block) return nullptr;
  *block = size;
  g_physicsBytes += long(size);
  return reinterpret_cast<char*>(block) + 16;
}
void CountedFree(void* memory) {
  if (!memory) return;
  auto* block = reinterpret_cast<std::size_t*>(static_cast<char*>(memory) - 16);
  g_physicsBytes -= long(*block);
  std::free(block);
}

// The resident kB of the mappings of the files whose path holds `name` (/proc/self/smaps).
long MappedKb(const std::string& name) {
  std::ifstream maps("/proc/self/smaps");
  long kb = 0;
  bool counted = false;
  for (std::string line; std::getline(maps, line);) {
    if (line.rfind("Rss:", 0) == 0) {
      if (counted) kb += std::atol(line.c_str() + 4);
    } else if (const auto space = line.find(' ');
               space != std::string::npos && line.find('-') < space && line[space - 1] != ':') {
      counted = line.find(name) != std::string::npos;  // a mapping's first line
    }
  }
  return kb;
}

// A field of /proc/self/status ("VmRSS", "VmHWM") in kB.
long StatusKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  return -1;
}

void PrintPart(const char* part, double bytes, const std::string& what) {
  std::printf("INFO peak_memory_windowed_part %s %.1f MB (%s)\n", part, bytes / (1 << 20),
              what.c_str());
}

// What the parts of a window run hold at its peak. Textures, meshes, text images and sound
// buffers are sized from what the scene uses, each counted twice (our copy and the driver's or
// the sound device's) unless our copy went once uploaded (textures that can read theirs again,
// text images): meshes as the renderer draws them (renderers of one primitive share its
// mesh), sounds only once decoded (a clip is decoded on its first play); the physics world is
// Bullet's own allocations; the driver is what opening the window, its context and our framebuffer
// and programs took; the sound device what opening it took (a software mixer sets its voices up
// front); the shader compiler's code is that of the driver's compiler library paged in by the
// first draws (a software driver compiles each program for its state at the draw); the rest is
// the scene's objects, the driver's per-frame work (compiled shader variants, tile buffers) and
// the heap's slack.
int WindowedParts() {
  sky::Log::SetConsoleEnabled(false);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  btAlignedAllocSetCustom(CountedAlloc, CountedFree);
  const std::string data = "/tmp/skyramp-peak-parts-" + std::to_string(::getpid());
  const long startKb = StatusKb("VmRSS");
  auto renderer = sky::GlRenderer::Create(sky::WindowOptions{});
  if (!renderer) return 1;
  const long windowKb = StatusKb("VmRSS");
  {
    sky::Engine engine;
    InstallFramework(engine, data);
    sky::InstallJsonAssets(engine);
    const long silentKb = StatusKb("VmRSS");
    engine.System<sky::AudioSystem>().SetDevice(sky::DeviceOrSilence(sky::OpenAlDevice::Open()));
    const long soundKb = StatusKb("VmRSS");
    const long compilerKb = MappedKb("libLLVM");
    engine.System<sky::Input>().SetScreen((*renderer)->Width(), (*renderer)->Height(), 160);
    engine.System<sky::RenderSystem>().SetRenderer(std::move(*renderer));
    if (!engine.LoadSceneNow("Main")) return 1;
    engine.RunFrames(60, 1.0f / 60);

    std::set<const sky::Texture*> textures;
    std::set<const sky::Mesh*> meshes;
    std::size_t renderers = 0;
    double textureBytes = 0, meshBytes = 0, textBytes = 0, soundBytes = 0;
    auto addTexture = [&](const sky::Texture* t) {
      if (t && textures.insert(t).second)
        textureBytes += (t->HoldsPixels() ? 2.0 : 1.0) * 4 * t->Width() * t->Height();
    };
    for (const sky::MeshRenderer* r : engine.FindAll<sky::MeshRenderer>(true)) {
      if (r->GetMaterial()) addTexture(r->GetMaterial()->GetTexture().get());
      ++renderers;
      sky::Vec3 scale;
      const sky::Mesh* m = r->DrawnMesh(scale).get();
      if (m && meshes.insert(m).second)
        meshBytes += 2.0 * (m->VertexCount() * (12 + 12 + 8 + 16) + m->Indices().size() * 4);
    }
    sky::TextRasterizer text;
    for (const sky::UiDrawItem& item : engine.System<sky::RenderSystem>().LastUi().Items()) {
      if (item.kind == sky::UiDrawItem::Kind::Image) addTexture(item.image.texture.get());
      if (item.kind != sky::UiDrawItem::Kind::Text) continue;
      if (auto image = text.Rasterize(item.text))
        textBytes += 4.0 * image->Width() * image->Height();  // the driver's copy alone
    }
    std::set<const sky::AudioClip*> clips;
    int decoded = 0;
    for (const sky::AudioSource* source : engine.FindAll<sky::AudioSource>(true)) {
      const sky::AudioClip* clip = source->clip.Get();
      if (!clip || !clips.insert(clip).second || !clip->HoldsSamples()) continue;
      ++decoded;
      soundBytes += 2.0 * double(clip->Samples().size()) * sizeof(std::int16_t);
    }
    const long peakKb = StatusKb("VmHWM");
    const double physicsBytes = double(g_physicsBytes.load());
    const double driverBytes = double(windowKb - startKb) * 1024;
    const double soundDeviceBytes = double(soundKb - silentKb) * 1024;
    const double compilerBytes = double(MappedKb("libLLVM") - compilerKb) * 1024;
    PrintPart("textures", textureBytes, std::to_string(textures.size()) + " in use");
    PrintPart(
        "meshes", meshBytes,
        std::to_string(meshes.size()) + " in use by " + std::to_string(renderers) + " renderers");
    PrintPart("font_atlases", textBytes, "the text images of the frame");
    PrintPart("audio_buffers", soundBytes,
              std::to_string(clips.size()) + " clips, " + std::to_string(decoded) + " decoded");
    PrintPart("physics_world", physicsBytes, "Bullet's allocations");
    PrintPart("driver", driverBytes, "window, context, framebuffer, programs");
    PrintPart("sound_device", soundDeviceBytes, "the sound context and its voices");
    PrintPart("shader_compiler_code", compilerBytes,
              "the driver's compiler code paged in by the first draws");
    PrintPart("rest",
              double(peakKb - startKb) * 1024 - textureBytes - meshBytes - textBytes - soundBytes -
                  physicsBytes - driverBytes - soundDeviceBytes - compilerBytes,
              "objects, shader variants, the driver's per-frame work, heap");
    std::printf("INFO peak_memory_windowed_part total %.1f MB (%.1f MB before the window)\n",
                peakKb / 1024.0, startKb / 1024.0);
    std::fflush(stdout);
    engine.Quit();
  }
  sky::SettingsStore::CloseCurrent();
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
  return 0;
}

}  // namespace

int main() {
  std::printf("INFO peak_rss_headless_100000_frames %ld kB\n", PeakKbOf(HeadlessFrames));
  std::printf("INFO peak_rss_1000_reloads %ld kB\n", PeakKbOf(Reloads));
  std::fflush(stdout);
  if (PeakKbOf(WindowedParts) < 0) std::printf("INFO peak_memory_windowed_part unavailable\n");
  return 0;
}
