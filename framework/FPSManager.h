#pragma once
// The frame-rate counter's toggle: its button flips the counter display on and off, and both
// stay hidden unless the configuration shows the counter (debug mode only).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

class FPSManager : public sky::Component {
 public:
  sky::Ref<sky::Button> ToggleButton;
  sky::Ref<sky::SceneObject> FPSObject;

  void OnCreate() override;
  void OnTick() override;
};
