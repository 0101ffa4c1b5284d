#pragma once
// The end of the process once a run has done what its exit must: every destroy hook run, the
// store written and closed, the sound device closed, the log written. What is left then only
// holds memory (the window's GL objects live in the driver, in this process) or is taken back by
// the system with the process (the window): the process ends without freeing it piece by piece.
#include <memory>

namespace skyramp {

// From now on the process ends right after the run (main); until then, and in a process that
// runs many (tests), what is left to the process end is freed at once.
void EndProcessAfterRun();
// Keeps `remains` to the process end when it follows the run, else frees them now.
void LeaveToProcessEnd(std::shared_ptr<void> remains);
// Flushes the standard streams and ends the process with `code`; no destructor runs (a leak
// check still does in a sanitizer build).
[[noreturn]] void EndProcess(int code);

}  // namespace skyramp
