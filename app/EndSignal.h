#pragma once
// SIGTERM and SIGINT for a headless run: they end the run after the frame in progress, with the
// files it was asked for written and exit code 0, as a window run takes them (SDL turns them into
// a close request there).

namespace skyramp {

// Catches SIGTERM and SIGINT from now on.
void ListenForEndSignals();
// Whether one of them came since the listening began.
bool EndRequested();

}  // namespace skyramp
