/*
 * Carries out the actions behind on-screen test buttons, which are registered by name beside the
 * two fields. The simulated level ends are passed on to Managers. SimulateNonFatal arms a
 * countdown that OnTick runs, throwing again and again until StopSimulateNonFatal clears the flag.
 */
#include "framework/TestingButtons.h"

#include <stdexcept>

#include "engine/assets/Fields.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/Managers.h"

SKY_REGISTER_COMPONENT(TestingButtons);
SKY_FIELDS(TestingButtons,
           field("m_UpdatesBeforeException", &TestingButtons::m_UpdatesBeforeException),
           field("m_IsSimulateNonFatalEnabled", &TestingButtons::m_IsSimulateNonFatalEnabled),
           method("SimulateLevelFailed", &TestingButtons::SimulateLevelFailed),
           method("SimulateLevelCompleted", &TestingButtons::SimulateLevelCompleted),
           method("SimulateNonFatal", &TestingButtons::SimulateNonFatal),
           method("StopSimulateNonFatal", &TestingButtons::StopSimulateNonFatal),
           method("ReloadScene", &TestingButtons::ReloadScene));

void TestingButtons::SimulateLevelFailed() {
  sky::Log::Info("SimulateLevelFailed()");
  if (Managers* hub = Managers::Instance()) hub->SimulateLevelFailed();
}

void TestingButtons::SimulateLevelCompleted() {
  sky::Log::Info("SimulateLevelCompleted()");
  if (Managers* hub = Managers::Instance()) hub->SimulateLevelCompleted();
}

void TestingButtons::SimulateNonFatal() {
  sky::Log::Info("SimulateNonFatal()");
  m_IsSimulateNonFatalEnabled = true;
  // Zero makes the very next OnTick throw, and pressing the button again restarts the countdown
  // from there.
  m_UpdatesBeforeException = 0;
}

void TestingButtons::StopSimulateNonFatal() {
  m_IsSimulateNonFatalEnabled = false;
}

void TestingButtons::ReloadScene() {
  sky::Log::Info("ReloadScene()");
  sky::Engine& engine = Object().Owner();
  engine.LoadScene(engine.ActiveSceneName());
}

void TestingButtons::OnTick() {
  if (!m_IsSimulateNonFatalEnabled) return;
  // From 0 the first tick gives -1 and throws. From 60, the next 60 ticks count down to 0 and the
  // 61st throws.
  if (--m_UpdatesBeforeException < 0) {
    // The counter must be reset before the throw, which leaves the method; otherwise every later
    // tick would throw.
    m_UpdatesBeforeException = 60;
    throw std::runtime_error("test exception please ignore");
  }
}
