/*
 * Plays whole headless runs inside the test process through RunPlay, steered by a pair of autoplay
 * hooks: one gets the engine when autoplay is installed, the other gives the text printed at the
 * end. Each test registers its hooks, runs with the output captured, then resets the hooks, log
 * level, settings store and data path, and only then checks what it saw.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "app/PlayRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/DataPath.h"
#include "engine/store/SettingsStore.h"
#include "gameplay/PlayerController.h"

namespace skyramp {
namespace {

TEST(PlayRunnerTest, AutoplayIsInstalledAfterTheSceneLoadsAndPrintsItsResult) {
  int installs = 0;
  std::string sceneAtInstall;
  // The hook holds references to this test's locals, so it has to be unregistered before the test
  // returns.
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
  // RunPlay returns only when the run is over, so the store and the path read below are in the
  // state the run left.
  const int code = RunPlay(options);
  const std::string out = ::testing::internal::GetCapturedStdout();
  // The store and the platform's data folder are the one given; the run closed its store.
  const std::string dataPath = sky::DataPath();
  const bool storeFileThere = std::filesystem::exists(std::filesystem::path(options.dataDir) /
                                                      sky::SettingsStore::kFileName);
  const bool storeClosed = sky::SettingsStore::Current().IsInMemory();
  // The run set process-wide state that later tests in this process must not see.
  RegisterAutoplay({});
  sky::Log::SetMinimumLevel(sky::LogLevel::Info);
  sky::SettingsStore::ResetCurrent();
  sky::SetDataPathOverride("");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(dataPath, options.dataDir + "/");
  EXPECT_TRUE(storeFileThere);
  EXPECT_TRUE(storeClosed);
  EXPECT_EQ(installs, 1);
  EXPECT_EQ(sceneAtInstall, "Main");
  // The comparison is exact, so anything else the run wrote to standard output would fail it.
  EXPECT_EQ(out, "result frames=4\n");
}

// Sends the player car to a position that is not a number at a given frame, as a simulation
// that has blown up would.
class CarLoser : public sky::FrameSystem {
 public:
  explicit CarLoser(std::uint64_t frame) : frame_(frame) {}
  void OnFrameEnd() override {
    // Counts before comparing, so the first frame end is 1 and the car is moved once, at the end
    // of frame `frame_`.
    if (++frames_ != frame_) return;
    if (PlayerController* car = PlayerController::Instance())
      car->Object().SetPosition(sky::Vec3(std::numeric_limits<float>::quiet_NaN()));
  }

 private:
  std::uint64_t frame_;
  std::uint64_t frames_ = 0;
};

TEST(PlayRunnerTest, ACarLostToTheSimulationEndsTheRunWithOneErrorLine) {
  RegisterAutoplay({[](sky::Engine& engine) { engine.AddSystem(std::make_unique<CarLoser>(30)); },
                    [](const sky::Engine& engine) {
                      return "ended at frame " + std::to_string(engine.Time().frameCount);
                    }});
  PlayOptions options;
  options.headless = true;
  options.autoplay = true;
  // Far above the 30 at which the car is lost, so that ending at frame 30 can only be an early
  // stop.
  options.frames = 600;
  options.logLevel = "error";
  options.dataDir = ::testing::TempDir() + "play_runner_lost_car";
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const int code = RunPlay(options);
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string errors = ::testing::internal::GetCapturedStderr();
  RegisterAutoplay({});
  sky::Log::SetMinimumLevel(sky::LogLevel::Info);
  sky::SettingsStore::ResetCurrent();
  sky::SetDataPathOverride("");
  EXPECT_EQ(code, 1);
  // The autoplay result is printed even for a run that breaks off, although the exit code is 1.
  EXPECT_EQ(out, "ended at frame 30\n");
  // The whole of standard error is compared, so a second report of the same failure would show up
  // here.
  EXPECT_EQ(errors,
            "skyramp: the player car's position is not a finite number at frame 30: the physics "
            "simulation broke down, the run stops\n");
}

}  // namespace
}  // namespace skyramp
