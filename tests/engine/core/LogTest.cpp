/*
 * Exercises the log's level filter, captures and counters, which are shared by the whole process.
 * Each test therefore compares counts with a value read at its start and puts back the setting it
 * changed.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace {

TEST(Log, LinesBelowTheMinimumAreDroppedAndTheNewestCaptureWins) {
  const std::size_t warnings = sky::Log::Count(sky::LogLevel::Warning);
  sky::LogCapture outer;
  sky::Log::SetMinimumLevel(sky::LogLevel::Warning);
  sky::Log::Info("quiet");
  sky::Log::Warning("loud");
  sky::Log::SetMinimumLevel(sky::LogLevel::Info);
  {
    // While this capture lives it takes the lines instead of outer, so "inner" is missing from
    // outer's list below.
    sky::LogCapture inner;
    sky::Log::Error("inner");
    EXPECT_EQ(inner.Texts(), (std::vector<std::string>{"inner"}));
  }
  sky::Log::Info("after");
  EXPECT_EQ(outer.Texts(), (std::vector<std::string>{"loud", "after"}));
  EXPECT_EQ(outer.Texts(sky::LogLevel::Warning), (std::vector<std::string>{"loud"}));
  EXPECT_EQ(sky::Log::Count(sky::LogLevel::Warning), warnings + 1);
}

// Loading threads log while the game runs and the store logs its close from its own thread.
TEST(Log, LinesFromSeveralThreadsAreAllCountedAndCaptured) {
  const std::size_t before = sky::Log::Count(sky::LogLevel::Error);
  sky::LogCapture capture;
  sky::Log::SetConsoleEnabled(false);
  constexpr int kThreads = 4, kLines = 5000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < kLines; ++i) sky::Log::Error("line");
    });
  // Joining first puts all 4 * 5000 = 20000 lines in before they are counted.
  for (std::thread& thread : threads) thread.join();
  sky::Log::SetConsoleEnabled(true);
  EXPECT_EQ(capture.CountOf("line"), std::size_t(kThreads * kLines));
  EXPECT_EQ(sky::Log::Count(sky::LogLevel::Error) - before, std::size_t(kThreads * kLines));
}

}  // namespace
