#pragma once
// The configuration asset: every tunable value not set on a scene component, in nine groups.
// Loaded once from the resource store (assets/Resources/GameConfig.json) and reached through
// GameConfig::Instance(); readers fetch it on each use and cache nothing.
#include "framework/DebugVariablesEditorBase.h"
#include "framework/GameConfigBase.h"
#include "framework/SoundParameters.h"
#include "framework/VariablesEditors.h"

class GameConfig : public GameConfigBase {
 public:
  DebugVariablesEditor Debug;
  InputVariablesEditor Input;
  GamePlayVariablesEditor GamePlay;
  LevelsVariablesEditor Levels;
  HUDVariablesEditor HUD;
  MenuVariablesEditor Menus;
  PlayerVariablesEditor Player;
  CameraVariablesEditor Camera;
  SoundParametersEditor SoundParameters;
};

// Reserved for the game's compile-time constants; it holds none.
class GameConstants {};
