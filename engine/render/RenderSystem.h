#pragma once
// The render step of the frame loop: the scene through the main camera, then the canvas, then
// the overlay pass (OnOverlay hooks) with its labels. The renderer takes the UI it draws (the
// null renderer of headless runs only runs the overlay pass).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Result.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiDrawList.h"

namespace sky {

class RenderSystem : public FrameSystem, private UiPass {
 public:
  RenderSystem();
  SystemOrder Priority() const override { return SystemOrder::Render; }

  // Returns the renderer it replaces; null gives the null renderer.
  std::unique_ptr<Renderer> SetRenderer(std::unique_ptr<Renderer> renderer);
  Renderer& GetRenderer() { return *renderer_; }
  const Renderer& GetRenderer() const { return *renderer_; }
  int Width() const { return renderer_->Width(); }
  int Height() const { return renderer_->Height(); }

  // Extra UI drawing for a surface of the given size: canvas sources add after the canvases,
  // overlay sources after the overlay labels.
  using UiSource = std::function<void(UiDrawList& list, int width, int height)>;
  int AddCanvasSource(UiSource source);
  int AddOverlaySource(UiSource source);
  void RemoveSource(int id);

  void OnRender() override;
  // The canvases, canvas sources, the overlay pass and overlay sources into a fresh list.
  const UiDrawList& BuildUi(int width, int height);
  const UiDrawList& LastUi() const { return ui_; }

  // Writes the last rendered frame as PNG; an error when there is none.
  Result<void> SaveScreenshot(const std::string& path);
  std::uint64_t FramesRendered() const { return frames_; }

 private:
  const UiDrawList& Build(int width, int height) override { return BuildUi(width, height); }
  const UiDrawList& HooksOnly() override;

  struct Source {
    int id;
    bool overlay;
    UiSource fill;
  };
  std::unique_ptr<Renderer> renderer_;
  std::vector<Source> sources_;
  int nextId_ = 1;
  UiDrawList ui_;
  std::uint64_t frames_ = 0;
};

}  // namespace sky
