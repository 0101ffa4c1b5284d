#pragma once
// The launch screen: "Tap To Start" starts the level; settings and vibration buttons.
#include "engine/ui/Button.h"
#include "framework/MenuScreenBase.h"

class Screen_Welcome : public MenuScreenBase {
 public:
  sky::Ref<sky::Button> m_TapToStart;

  void OnEnable() override;
  void OnDisable() override;

  void OnTapToStart();
  void OnSettingsButtonDown();
  void OnVibrationButtonDown();
  void SetRefs();
};
