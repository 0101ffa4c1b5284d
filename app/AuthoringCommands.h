#pragma once
// `skyramp validate FILE...` and `skyramp bake SCENE`: exit 0 when everything is valid (and
// written), 1 on bad files (one line per error on stderr), 2 when there is no such scene.
#include <string>
#include <vector>

namespace skyramp {

int RunValidate(const std::vector<std::string>& files);
// SCENE is a scene name (assets/scenes/NAME.json) or a path to a .json file.
int RunBake(const std::string& scene);

}  // namespace skyramp
