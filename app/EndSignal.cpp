#include "app/EndSignal.h"

#include <signal.h>

#include <atomic>

namespace skyramp {
namespace {

// Lock-free, so a signal handler may set it.
std::atomic<bool> endAsked{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnEndSignal(int) {
  endAsked.store(true);
}

}  // namespace

void ListenForEndSignals() {
  endAsked.store(false);
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool EndRequested() {
  return endAsked.load();
}

}  // namespace skyramp
