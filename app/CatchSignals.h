#pragma once
// Installs one handler for a few signals, the way the run's signal listeners all want it.
#include <initializer_list>

namespace skyramp {

// From now on each of `signals` calls `handler`; a system call it interrupts is restarted.
void CatchSignals(std::initializer_list<int> signals, void (*handler)(int));

}  // namespace skyramp
