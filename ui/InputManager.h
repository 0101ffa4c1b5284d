#pragma once
// Turns a held touch into drag vectors: the movement since the touch went down and during the
// last frame tick, scaled by the configured sensitivity and by a screen-density factor (dots
// per inch / 1000) so that they are in a device unit rather than raw pixels.
#include "engine/core/Math.h"
#include "framework/Singleton.h"

class InputManager : public Singleton<InputManager> {
 public:
  bool IsInputDown() const { return m_IsInputDown; }
  sky::Vec2 Drag();
  sky::Vec2 DeltaDrag();

  void InputDown();
  void InputUp();
  void ResetValues();
  void OnTick() override;

  // Computed on the first query and kept for the life of the component.
  sky::Vec2 GetScreenRatio();
  float GetScreenPhysicalSize();

  float ScreenXRatio = 0;
  float ScreenYRatio = 0;
  float ScreenPhysicalSize = 0;
  sky::Vec2 ScreenRatio{0, 0};

 private:
  friend class HUDManager;
  sky::Vec2 Scaled(const sky::Vec2& pixels);

  bool m_IsInputDown = false;
  sky::Vec3 m_InputDownPos{0, 0, 0};
  sky::Vec3 m_LastInputPos{0, 0, 0};
  sky::Vec2 m_DeltaDrag{0, 0};
  sky::Vec2 m_Drag{0, 0};
};
