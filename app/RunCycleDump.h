#pragma once
// What the run cycle adds to an autoplayed run's result line.
#include <string>

namespace sky {
class Engine;
}

namespace skyramp {

// "; level 1 complete, best 150, coins 150" or "; level 1 failed"; empty while the level has
// not ended or without a referee.
std::string LevelOutcome(const sky::Engine& engine);

}  // namespace skyramp
