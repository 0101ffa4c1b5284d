#pragma once
// Owns the full-screen input surface and hands its touches to the input manager: a finger
// going down starts a drag, the finger coming up ends it.
#include "engine/ui/PointerEvent.h"
#include "framework/ExtendedButton.h"
#include "framework/Singleton.h"

class HUDManager : public Singleton<HUDManager> {
 public:
  sky::Ref<ExtendedButton> m_InputButton;

  void OnEnable() override;
  void OnDisable() override;

  void InputDown(const sky::PointerEvent& i_Event);
  void InputUp(const sky::PointerEvent& i_Event);
  // Authoring: the input surface is the descendant named "Input".
  void SetRefs();
};
