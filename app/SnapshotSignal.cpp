/*
 * The signal handler only sets a flag, which a later poll reads and clears, so repeats of a signal
 * between polls merge into one request.
 */
#include "app/SnapshotSignal.h"

#include <signal.h>

#include <atomic>

#include "app/CatchSignals.h"

namespace skyramp {
namespace {

// Lock-free, so a signal handler may set them.
std::atomic<bool> stateAsked{false};
std::atomic<bool> pictureAsked{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnSignal(int signal) {
  (signal == SIGUSR2 ? pictureAsked : stateAsked).store(true);
}

}  // namespace

void ListenForSnapshotSignals() {
  CatchSignals({SIGUSR1, SIGUSR2}, OnSignal);
}

SnapshotRequest TakeSnapshotRequest() {
  // Both flags are cleared before choosing: if both were set, StateAndPicture covers the state
  // request too, leaving nothing stale for the next call.
  const bool picture = pictureAsked.exchange(false);
  const bool state = stateAsked.exchange(false);
  return picture ? SnapshotRequest::StateAndPicture
         : state ? SnapshotRequest::State
                 : SnapshotRequest::None;
}

}  // namespace skyramp
