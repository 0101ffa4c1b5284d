#pragma once
// Pauses a level in play: the pause button, Escape or the pad's Back (pressing the button) and
// the app losing the focus call the game-flow manager's PauseGame; once the level is paused
// this stops game time (time scale 0, which also holds the game's sounds) and shows the pause
// overlay. Its resume button continues exactly where the run stood, at the time scale it had.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class PauseController : public sky::Component {
 public:
  // Designer-set: shown while paused.
  sky::Ref<sky::SceneObject> m_PauseOverlay;

  // Scene bindings of the pause and resume buttons.
  void Pause();
  void Resume();

  bool IsPaused() const { return m_Paused; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnGamePause();
  void OnGameUnPause();
  void OnFocusChanged(bool focused);

  bool m_Paused = false;
  float m_TimeScaleBefore = 1;
  sky::Connection m_FocusConnection = 0;
};
