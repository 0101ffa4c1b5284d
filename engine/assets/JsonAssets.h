#pragma once
// Plugs the asset files into a running engine: scenes load by name from
// assets/scenes/NAME.json and the resource store reads assets/Resources/.
#include <string>

namespace sky {

class Engine;

void InstallJsonAssets(Engine& engine);
// The scene source alone: false when there is no such file, or (with an error line) when the
// file is bad.
bool LoadJsonScene(Engine& engine, const std::string& name);

}  // namespace sky
