/*
 * Runs the render step: OnRender offers this object to the renderer as a UiPass, and the renderer
 * calls back into Build or HooksOnly for the list it then draws. Both refill the one member list,
 * so a returned reference shows the latest pass, not a snapshot.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Quoted.h"
#include "engine/render/CanvasDrawer.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/Overlay.h"

namespace sky {

// Starts with a null renderer, so renderer_ can be used without a null check.
RenderSystem::RenderSystem() : renderer_(std::make_unique<NullRenderer>()) {}

std::unique_ptr<Renderer> RenderSystem::SetRenderer(std::unique_ptr<Renderer> renderer) {
  // After the swap the parameter holds the old renderer, whose ownership goes to the caller.
  std::swap(renderer_, renderer);
  if (!renderer_) renderer_ = std::make_unique<NullRenderer>();
  return renderer;
}

int RenderSystem::AddCanvasSource(UiSource source) {
  // Both kinds of source draw ids from one counter, so RemoveSource needs only the id.
  sources_.push_back({nextId_, false, std::move(source)});
  return nextId_++;
}

int RenderSystem::AddOverlaySource(UiSource source) {
  sources_.push_back({nextId_, true, std::move(source)});
  return nextId_++;
}

void RenderSystem::RemoveSource(int id) {
  std::erase_if(sources_, [id](const Source& s) { return s.id == id; });
}

const UiDrawList& RenderSystem::BuildUi(int width, int height) {
  ui_.Clear();
  // Copies: a source may add or remove sources while it runs.
  const std::vector<Source> sources = sources_;
  Engine& engine = Owner();
  AddCanvasItems(BuildCanvasDrawList(engine), height, ui_);
  // A source removed during this pass still runs in it; one added waits for the next.
  for (const Source& s : sources)
    if (!s.overlay) s.fill(ui_, width, height);
  AddOverlayItems(Overlay::CollectPass(engine), ui_);
  for (const Source& s : sources)
    if (s.overlay) s.fill(ui_, width, height);
  return ui_;
}

void RenderSystem::OnRender() {
  const UiDrawList& ui = renderer_->CollectUi(*this);
  renderer_->Render(Owner(), ui);
  renderer_->Present();
  ++frames_;
}

const UiDrawList& RenderSystem::HooksOnly() {
  ui_.Clear();
  // Called for its hooks alone; the result is dropped.
  Overlay::CollectPass(Owner());
  return ui_;
}

Result<void> RenderSystem::SaveScreenshot(const std::string& path) {
  Bitmap image;
  if (!renderer_->ReadPixels(image))
    return Error{Printable(path) + ": no rendered frame to save (the " +
                 std::string(renderer_->NoPixelsReason()) + ")"};
  return WritePng(path, image);
}

}  // namespace sky
