#pragma once
// Where the asset files live: a root folder (default: the source tree's assets/, else ./assets)
// holding scenes/NAME.json, templates/PATH.json and Resources/PATH.json. Error lines name files
// as the root was given ("assets/scenes/Main.json" for the default).
#include <string>

namespace sky::AssetPaths {

void SetRoot(std::string directory);
// A root that error lines show as `shown` ("assets" for the source tree's).
void SetRoot(std::string directory, std::string shown);
// Back to the default root.
void ResetRoot();
const std::string& Root();

std::string SceneFile(const std::string& name);
std::string TemplateFile(const std::string& path);
std::string ResourcesFolder();
// The name of a file under the root as error lines show it.
std::string Display(const std::string& file);

}  // namespace sky::AssetPaths
