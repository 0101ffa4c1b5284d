/*
 * Registers one handler for each listed signal through sigaction, its empty mask blocking no
 * additional signals while it runs.
 */
#include "app/CatchSignals.h"

#include <signal.h>

namespace skyramp {

void CatchSignals(std::initializer_list<int> signals, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : signals) sigaction(signal, &action, nullptr);
}

}  // namespace skyramp
