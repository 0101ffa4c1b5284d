#pragma once
// A window run's outputs on demand, while the run goes on: SIGUSR1 asks for the --dump-state
// file now, SIGUSR2 for the --screenshot file and then the --dump-state file, written after the
// frame in progress. A program driving the window from outside (the X11 test) reads the game's
// state at each step this way; the state alone is cheap enough to ask for every frame.

namespace skyramp {

enum class SnapshotRequest { None, State, StateAndPicture };

// Catches SIGUSR1 and SIGUSR2 from now on (by default they end the process).
void ListenForSnapshotSignals();
// What the signals caught since the last call ask for; None once answered.
SnapshotRequest TakeSnapshotRequest();

}  // namespace skyramp
