#pragma once
// The immediate-mode overlay: components call Overlay::Label from their OnOverlay hook, and the
// renderer runs a pass (CollectPass) that gathers what was drawn, in pixels from the top-left of
// the screen. Labels with a higher depth are drawn first (further back); ties in call order.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Math.h"
#include "engine/ui/Label.h"

namespace sky {

class Engine;

struct OverlayStyle {
  static constexpr int kDefaultFontSize = 14;
  int fontSize = kDefaultFontSize;  // pixels
  Color textColor{1, 1, 1, 1};
  TextAlignment alignment = TextAlignment::TopLeft;
};

struct OverlayRect {
  float x = 0, y = 0, width = 0, height = 0;  // pixels; x, y from the top-left corner
  bool operator==(const OverlayRect&) const = default;
};

struct OverlayLabelItem {
  std::string text;
  OverlayRect rect;
  OverlayStyle style;
  int depth = 0;
};

class Overlay : public FrameSystem {
 public:
  // Draws a label in this overlay pass of the current engine.
  static void Label(const OverlayRect& rect, std::string_view text, const OverlayStyle& style,
                    int depth = 0);
  // One overlay pass: calls every OnOverlay hook and returns what they drew, in draw order.
  static std::vector<OverlayLabelItem> CollectPass(Engine& engine);

  const std::vector<OverlayLabelItem>& LastPass() const { return last_; }

 private:
  std::vector<OverlayLabelItem> current_;
  std::vector<OverlayLabelItem> last_;
  bool inPass_ = false;
  std::uint64_t warnedFrame_ = ~0ull;
};

}  // namespace sky
