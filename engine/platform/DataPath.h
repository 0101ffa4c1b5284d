#pragma once
// The folder where the game keeps its data (the settings store): the user's data folder from
// SDL, or the folder given on the command line (--data-dir). Always ends with a separator.
#include <string>

namespace sky {

std::string DataPath();
// An empty path goes back to the user's data folder. Created when missing.
void SetDataPathOverride(const std::string& directory);
const std::string& DataPathOverride();

}  // namespace sky
