/*
 * Hooks up the toggle button once on creation, then applies the configuration's switch on every
 * tick, so a change made while running takes effect.
 */
#include "framework/FPSManager.h"

#include "engine/assets/Fields.h"
#include "engine/core/SceneObject.h"
#include "framework/GameConfig.h"

SKY_REGISTER_COMPONENT(FPSManager);
SKY_FIELDS(FPSManager, field("ToggleButton", &FPSManager::ToggleButton),
           field("FPSObject", &FPSManager::FPSObject));

void FPSManager::OnCreate() {
  if (!ToggleButton) return;
  ToggleButton->OnClick.Add([this] {
    if (sky::SceneObject* display = FPSObject.Get()) display->SetActive(!display->IsActiveSelf());
  });
}

void FPSManager::OnTick() {
  if (!ToggleButton) return;
  GameConfig* config = GameConfig::Instance();
  sky::SceneObject& toggle = ToggleButton->Object();
  // A missing configuration counts as switched off.
  toggle.SetActive(config && config->Debug.GetShowFPSCounter());
  // Switching the counter back on restores only the button; the display stays hidden until it is
  // clicked.
  if (!toggle.IsActiveSelf() && FPSObject) FPSObject->SetActive(false);
}
