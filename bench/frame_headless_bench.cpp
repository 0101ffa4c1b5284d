// One headless frame (null renderer, UI input and event system, overlay pass) of a scene of
// 2,000 moving mesh objects and a canvas, against the same components' ticks called directly.
// Also reports, without a target, the offscreen GL frame time of that scene at 1080 x 1920.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/RatioReport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr int kObjects = 2000;
constexpr int kUiElements = 40;
// Used for the engine's frames and inside Spinner, so a tick called directly, outside any frame,
// does the same work as one the engine calls.
constexpr float kStep = 1.0f / 60.0f;

// Turns and bobs its object: the kind of per-frame work scene decorations do.
struct Spinner : sky::Component {
  float phase = 0;
  void OnTick() override {
    phase += kStep;
    sky::SceneObject& o = Object();
    // 90 degrees per second, so 90 / 60 = 1.5 degrees per tick.
    o.SetLocalRotation(o.LocalRotation() * sky::Math::AngleAxis(90 * kStep, sky::Math::kUp));
    sky::Vec3 p = o.LocalPosition();
    // The height is set from the phase, not added to, so it stays within -0.5 and 0.5 however many
    // iterations run.
    p.y = std::sin(phase) * 0.5f;
    o.SetLocalPosition(p);
  }
};

struct Scene {
  sky::Engine engine;
  // Borrowed from the engine's objects; they let the baseline tick the same components without
  // going through a frame.
  std::vector<sky::Component*> spinners;

  // The width and height must be those the renderer was made with, as input gets its screen size
  // from them.
  explicit Scene(std::unique_ptr<sky::Renderer> renderer, int width, int height) {
    engine.System<sky::Input>().SetScreen(width, height, 160);
    engine.System<sky::RenderSystem>().SetRenderer(std::move(renderer));
    auto& camera = engine.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.SetLocalPosition({0, 20, -60});
    camera.SetLocalEulerAngles({20, 0, 0});
    camera.AddComponent<sky::Camera>();
    engine.CreateObject("Sun").AddComponent<sky::DirectionalLight>();
    auto mesh = sky::Primitives::Box();
    auto material = std::make_shared<sky::Material>();
    material->SetColor({0.8f, 0.3f, 0.2f, 1});
    auto& field = engine.CreateObject("Field");
    for (int i = 0; i < kObjects; ++i) {
      auto& o = engine.CreateObject("Tile", &field);
      // 50 columns by 40 rows, 2 units apart: x runs from -50 to 48 and z from 0 to 78. The second
      // i / 50 is an integer division, giving the row.
      o.SetLocalPosition({float(i % 50) * 2 - 50, 0, float(i / 50) * 2});
      auto* r = o.AddComponent<sky::MeshRenderer>();
      r->SetMesh(mesh);
      r->SetMaterial(material);
      spinners.push_back(o.AddComponent<Spinner>());
    }
    auto& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<sky::RectTransform>();
    canvas.AddComponent<sky::Canvas>();
    for (int i = 0; i < kUiElements; ++i) {
      auto& e = engine.CreateObject("Element", &canvas);
      auto* rect = e.AddComponent<sky::RectTransform>();
      // Spreads the elements over 5 columns and 8 rows: i = 7 is column 2, row 1, so its anchor is
      // (0.5, 0.175). More than 40 elements would run past the top.
      rect->anchorMin = rect->anchorMax = {float(i % 5) / 5 + 0.1f, float(i / 5) / 8 + 0.05f};
      rect->sizeDelta = {180, 90};
      // Even elements are buttons with an image and odd ones are labels, 20 of each.
      if (i % 2 == 0) {
        e.AddComponent<sky::Image>()->color = {0.2f, 0.6f, 1, 0.9f};
        e.AddComponent<sky::Button>();
      } else {
        auto* label = e.AddComponent<sky::Label>();
        label->text = "Label " + std::to_string(i);
        label->fontSize = 40;
      }
    }
    engine.RunFrames(2, kStep);  // first ticks done, lists sorted
  }
};

void BM_HeadlessFrame(benchmark::State& state) {
  Scene scene(std::make_unique<sky::NullRenderer>(540, 960), 540, 960);
  for (auto _ : state) scene.engine.RunFrame(kStep);
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

// Builds the same scene but calls only the Spinner ticks, so the ratio shows what the rest of a
// frame adds: 1.2 means a frame takes 20% longer than its ticks alone.
void BM_ComponentsTickedDirectly(benchmark::State& state) {
  Scene scene(std::make_unique<sky::NullRenderer>(540, 960), 540, 960);
  for (auto _ : state)
    for (sky::Component* c : scene.spinners) c->OnTick();
}
BENCHMARK(BM_ComponentsTickedDirectly)->Unit(benchmark::kMicrosecond);

void ReportOffscreenFrame() {
  // Has to be set before the renderer is created, since SDL reads it when its video starts. The
  // last argument replaces a value already in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  sky::WindowOptions window;
  window.width = 1080;
  window.height = 1920;
  window.hidden = true;
  auto renderer = sky::GlRenderer::Create(window);
  // Without a GL context the figure is reported as unavailable and the ratio benchmarks still run.
  if (!renderer) {
    std::printf("INFO offscreen_frame_ms unavailable (%s)\n", renderer.Error().message.c_str());
    return;
  }
  Scene scene(std::move(*renderer), 1080, 1920);
  constexpr int kFrames = 20;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kFrames; ++i) scene.engine.RunFrame(kStep);
  // Reading one pixel waits for the GPU to finish, so the time covers the drawing itself.
  sky::Bitmap image;
  scene.engine.System<sky::RenderSystem>().GetRenderer().ReadPixels(image);
  // Covers the 20 frames and the read; building the scene and its first two frames came before the
  // start. A total of 500 ms prints as 25.00.
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("INFO offscreen_frame_ms %.2f\n", ms / kFrames);
}

}  // namespace

int main(int argc, char** argv) {
  sky::Log::SetConsoleEnabled(false);
  // This figure is for information only and has no effect on the exit code, which comes from the
  // ratio run alone.
  ReportOffscreenFrame();
  return bench::RunWithRatios(
      argc, argv, {{"frame_headless", "BM_HeadlessFrame", "BM_ComponentsTickedDirectly", 1.2}});
}
