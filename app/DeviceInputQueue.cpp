/*
 * Collects device actions and drains them at the frame start, recording a flagged one just before
 * applying it.
 */
#include "app/DeviceInputQueue.h"

#include "app/DeviceActions.h"
#include "app/InputRecorder.h"
#include "engine/core/Engine.h"

namespace skyramp {

void DeviceInputQueue::Push(const ScriptAction& action, bool recorded) {
  queued_.push_back({action, recorded});
}

void DeviceInputQueue::OnFrameStart() {
  std::vector<Queued> due;
  // Swapping first means an action pushed while these run waits for the next frame.
  due.swap(queued_);
  InputRecorder* recorder = Owner().FindSystem<InputRecorder>();
  for (const Queued& q : due) {
    if (recorder && q.recorded) recorder->Action(q.action);
    ApplyDeviceAction(Owner(), keys_, q.action);
  }
}

}  // namespace skyramp
