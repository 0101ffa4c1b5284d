#pragma once
// The authoring commands' work: checking files without running them, and baking a scene (its
// components' design-time steps, such as filling references by child names) back to its file.
#include <string>
#include <vector>

#include "engine/assets/LoadError.h"

namespace sky::Authoring {

// True while a file is being validated or baked: no game is running. Design-time steps can tell
// authoring from play with it.
bool IsAuthoring();

// Scene, template (files under a templates/ folder: exactly one root) or asset file. Nothing of
// it runs. Empty when valid.
std::vector<LoadError> Validate(const std::string& path);

// Loads the scene file, runs each component's design-time step in scene order and writes the
// file back (all fields, stable order). Nothing of the scene runs. The number of steps run, or
// the one error line.
Result<int> Bake(const std::string& path);

}  // namespace sky::Authoring
