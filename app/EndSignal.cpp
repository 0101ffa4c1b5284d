#include "app/EndSignal.h"

#include <signal.h>

#include <atomic>

#include "app/CatchSignals.h"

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
  CatchSignals({SIGTERM, SIGINT}, OnEndSignal);
}

bool EndRequested() {
  return endAsked.load();
}

}  // namespace skyramp
