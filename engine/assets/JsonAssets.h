#pragma once
// Plugs the asset files into a running engine: scenes load by name from
// assets/scenes/NAME.json and the resource store reads assets/Resources/.
#include <string>

#include "engine/core/Engine.h"

namespace sky {

void InstallJsonAssets(Engine& engine);
// The scene source alone: NotMine when there is no such file, Failed (with an error line) when
// the file is bad.
Engine::SceneSourceResult LoadJsonScene(Engine& engine, const std::string& name);
// Starts reading the scene's file ahead of its load (ScenePrefetch), when it names one.
void PrefetchJsonScene(const std::string& name);

}  // namespace sky
