#pragma once
// Operations for on-screen test buttons: simulated level ends, a repeating non-fatal error
// for testing error reports, and a scene reload.
#include "engine/core/Component.h"

class TestingButtons : public sky::Component {
 public:
  int m_UpdatesBeforeException = 0;
  bool m_IsSimulateNonFatalEnabled = false;

  void SimulateLevelFailed();
  void SimulateLevelCompleted();
  void SimulateNonFatal();
  void StopSimulateNonFatal();
  void ReloadScene();
  void OnTick() override;
};
