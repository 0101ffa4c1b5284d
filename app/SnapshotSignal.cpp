/*
 * The signal handler only sets a flag, and TakeSnapshotRequest later turns the flags into a
 * request in ordinary code.
 */
#include "app/SnapshotSignal.h"

#include <signal.h>

#include <atomic>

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
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // System calls interrupted by the signal resume where they can, instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  sigaction(SIGUSR1, &action, nullptr);
  sigaction(SIGUSR2, &action, nullptr);
}

SnapshotRequest TakeSnapshotRequest() {
  // Both flags are cleared even when the picture wins, since that answer includes the state.
  const bool picture = pictureAsked.exchange(false);
  const bool state = stateAsked.exchange(false);
  return picture ? SnapshotRequest::StateAndPicture
         : state ? SnapshotRequest::State
                 : SnapshotRequest::None;
}

}  // namespace skyramp
