#pragma once
// What a running game needs from the framework before its first scene loads: the settings
// store in the data folder, and the publisher start-up hooked to the first scene load.
#include <string>

namespace sky {
class Engine;
}

void InstallFramework(sky::Engine& engine, const std::string& dataFolder);
