/*
 * Collects the labels that components draw during one overlay pass. CollectPass opens the pass,
 * runs the hooks and closes it; labels that arrive in between go into a list that it then sorts,
 * remembers and returns.
 */
#include "engine/ui/Overlay.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace sky {

void Overlay::Label(const OverlayRect& rect, std::string_view text, const OverlayStyle& style,
                    int depth) {
  if (!Engine::HasCurrent()) return;
  Overlay& overlay = Engine::Current().System<Overlay>();
  if (!overlay.inPass_) {
    // Outside a pass there is nothing to draw into; say so once per frame at most.
    const std::uint64_t frame = overlay.Owner().Time().frameCount;
    if (overlay.warnedFrame_ != frame) Log::Warning("Overlay label drawn outside an overlay pass");
    overlay.warnedFrame_ = frame;
    return;
  }
  // The text is copied because the caller's view need not outlive the call, while the item does.
  overlay.current_.push_back({std::string(text), rect, style, depth});
}

std::vector<OverlayLabelItem> Overlay::CollectPass(Engine& engine) {
  Overlay& overlay = engine.System<Overlay>();
  overlay.current_.clear();
  overlay.inPass_ = true;
  engine.DispatchOverlay();
  overlay.inPass_ = false;
  // Stability matters: depths 0, 5, 0 come out as 5, the first 0, the second 0.
  std::stable_sort(
      overlay.current_.begin(), overlay.current_.end(),
      [](const OverlayLabelItem& a, const OverlayLabelItem& b) { return a.depth > b.depth; });
  overlay.last_ = overlay.current_;
  return overlay.current_;
}

}  // namespace sky
