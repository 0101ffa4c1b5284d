#pragma once
// The configuration's Debug group: the switches of the developer tools and the templates they
// place in the scene. Every derived switch reads false outside a development build, whatever
// the asset holds.
#include <utility>

#include "engine/assets/TemplateRef.h"

class DebugVariablesEditorBase {
 public:
  virtual ~DebugVariablesEditorBase() = default;

  // Stored with the asset; read through the derived switches below.
  bool m_DebugMode = false;
  bool m_GodMode = false;
  bool m_EmulateLowFPS = false;
  std::pair<int, int> LowFPSValues{0, 0};
  sky::TemplateRef IphoneXDiagramTemplate;
  bool m_ShowFPSCounter = false;
  sky::TemplateRef FPSCounterTemplate;
  bool m_ShowGameLoopButtons = false;
  sky::TemplateRef GameLoopButtonsTemplate;

  // Development build and m_DebugMode.
  bool GetDebugMode() const;
  bool GetGodMode() const { return GetDebugMode() && m_GodMode; }
  bool GetEmulateLowFPS() const { return GetDebugMode() && m_EmulateLowFPS; }
  bool GetShowFPSCounter() const { return GetDebugMode() && m_ShowFPSCounter; }
  bool GetShowGameLoopButtons() const { return GetDebugMode() && m_ShowGameLoopButtons; }
  void SetShowGameLoopButtons(bool value) { m_ShowGameLoopButtons = value; }

  // Run when the game-flow manager is created: places the switched-on tools in the scene.
  void InitOnGameManagerAwakeEvent();
  // Change handler of the low-frame-rate switch for design tools: back to 60 frames per second
  // unless low frame rates are being emulated.
  void OnEmulateLowFPSChange();
  void SetRefs() {}
};

class DebugVariablesEditor : public DebugVariablesEditorBase {};
