#include "app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

int main(int argc, char** argv) {
  const int code = skyramp::ExitCodeOf([&] { return skyramp::RunCommandLine(argc, argv); });
  // The run's last changes are written (or reported lost) while logging still works, before
  // static destruction.
  sky::SettingsStore::CloseCurrent();
  sky::Log::Shutdown();
  return code;
}
