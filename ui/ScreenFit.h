#pragma once
// Keeps a screen element where it belongs on every screen shape: on a landscape screen it takes
// its landscape placement (when it has one), and it shrinks (never grows) and moves just enough
// to lie inside the safe area. Applied from its first tick, on every later enable and whenever
// the screen size changes.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

// One placement of an element in its parent: the rectangle's fields and a uniform scale.
struct ScreenPlacement {
  sky::Vec2 anchorMin{0.5f, 0.5f};
  sky::Vec2 anchorMax{0.5f, 0.5f};
  sky::Vec2 pivot{0.5f, 0.5f};
  sky::Vec2 position{0, 0};
  sky::Vec2 size{100, 100};
  float scale = 1;
};

class ScreenFit : public sky::Component {
 public:
  bool m_HasLandscape = false;
  ScreenPlacement m_Landscape;
  bool m_KeepInSafeArea = true;

  void OnCreate() override;
  void OnEnable() override;
  void OnFirstTick() override;
  // After the frame's ticks, so a SafeAreaPanel above has followed the screen first.
  void OnAfterTick() override;

  // Places the element for the screen as it is now.
  void Apply();

 private:
  void Place(const ScreenPlacement& placement);
  void KeepInSafeArea();

  ScreenPlacement m_Portrait;  // as authored
  sky::Vec2 m_AppliedFor{0, 0};
  bool m_Started = false;
};
