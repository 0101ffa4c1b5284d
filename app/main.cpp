#include "app/CommandLine.h"
#include "app/ProcessEnd.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

int main(int argc, char** argv) {
  skyramp::EndProcessAfterRun();
  const int code = skyramp::ExitCodeOf([&] { return skyramp::RunCommandLine(argc, argv); });
  // The run's last changes are written (or reported lost) while logging still works; what is
  // left goes with the process.
  sky::SettingsStore::CloseCurrent();
  sky::Log::Shutdown();
  skyramp::EndProcess(code);
}
