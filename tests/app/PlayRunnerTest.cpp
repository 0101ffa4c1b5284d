/*
 * Plays four headless frames through RunPlay with a registered autoplay, then checks when the
 * autoplay was installed, what was printed and which data folder was used. The run leaves
 * process-wide state behind, so the test first copies what it needs, then resets that state, and
 * only then compares.
 */
#include <gtest/gtest.h>

#include "app/PlayRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DataPath.h"
#include "engine/store/SettingsStore.h"

namespace skyramp {
namespace {

TEST(PlayRunnerTest, AutoplayIsInstalledAfterTheSceneLoadsAndPrintsItsResult) {
  // The registered callback holds references to these locals, so it has to be unregistered before
  // the test returns.
  int installs = 0;
  std::string sceneAtInstall;
  RegisterAutoplay({[&](sky::Engine& engine) {
                      ++installs;
                      sceneAtInstall = engine.ActiveSceneName();
                    },
                    [](const sky::Engine& engine) {
                      return "result frames=" + std::to_string(engine.Time().frameCount);
                    }});
  PlayOptions options;
  options.headless = true;
  options.frames = 4;
  options.autoplay = true;
  options.logLevel = "error";
  options.dataDir = ::testing::TempDir() + "play_runner_autoplay";
  ::testing::internal::CaptureStdout();
  const int code = RunPlay(options);
  const std::string out = ::testing::internal::GetCapturedStdout();
  // The store and the platform's data folder are the one given.
  const std::string dataPath = sky::DataPath();
  // Both folders are read before the resets below, which would replace them.
  const std::string storeFolder = sky::SettingsStore::Current().Folder();
  // The run set process-wide state that later tests in this process must not see.
  RegisterAutoplay({});
  sky::Log::SetMinimumLevel(sky::LogLevel::Info);
  sky::SettingsStore::ResetCurrent();
  sky::SetDataPathOverride("");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(dataPath, options.dataDir + "/");
  // The store's folder comes without the trailing slash that the data path has.
  EXPECT_EQ(storeFolder + "/", dataPath);
  EXPECT_EQ(installs, 1);
  EXPECT_EQ(sceneAtInstall, "Main");
  EXPECT_EQ(out, "result frames=4\n");
}

}  // namespace
}  // namespace skyramp
