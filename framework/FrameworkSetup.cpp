/*
 * Opens the settings store first, so it is ready before Orlimo is installed.
 */
#include "framework/FrameworkSetup.h"

#include "engine/store/SettingsStore.h"
#include "framework/Orlimo.h"

void InstallFramework(sky::Engine& engine, const std::string& dataFolder) {
  sky::SettingsStore::OpenCurrent(dataFolder);
  Orlimo::InstallOn(engine);
}
