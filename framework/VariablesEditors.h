#pragma once
// The configuration groups other than Debug and SoundParameters: a framework base with the
// framework's values and a game class that may add the game's own (this game adds none).
#include "engine/core/Math.h"

class InputVariablesEditorBase {
 public:
  // Multiplies the input manager's drag vectors.
  sky::Vec2 DragSensitivity{1, 1};
};
class InputVariablesEditor : public InputVariablesEditorBase {};

class MenuVariablesEditorBase {
 public:
  bool UseScreenSettings = false;
  // Seconds before the revive screen offers its "no thanks".
  float TimeToShowNoThanks = 2;
  // Seconds the level-end screens allow a revive.
  float TimeToAllowRevive = 10;
};
class MenuVariablesEditor : public MenuVariablesEditorBase {};

class GamePlayVariablesEditorBase {};
class GamePlayVariablesEditor : public GamePlayVariablesEditorBase {};
class LevelsVariablesEditorBase {};
class LevelsVariablesEditor : public LevelsVariablesEditorBase {};
class HUDVariablesEditorBase {};
class HUDVariablesEditor : public HUDVariablesEditorBase {};
class PlayerVariablesEditorBase {};
class PlayerVariablesEditor : public PlayerVariablesEditorBase {};
class CameraVariablesEditorBase {};
class CameraVariablesEditor : public CameraVariablesEditorBase {};
