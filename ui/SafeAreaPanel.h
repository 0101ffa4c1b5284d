#pragma once
// Fills its parent, the whole canvas, less the unsafe edges (SafeArea), so the elements anchored
// inside it stay clear of cut-outs and rounded corners on every screen shape. Follows the screen
// size while it is enabled.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class SafeAreaPanel : public sky::Component {
 public:
  void OnEnable() override;
  void OnFirstTick() override;
  void OnTick() override;

  // Sets the panel's rectangle for the screen as it is now.
  void Apply();

 private:
  sky::Vec2 m_AppliedFor{0, 0};
  bool m_Started = false;
};
