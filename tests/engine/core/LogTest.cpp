/*
 * Checks which log lines reach a capture when a minimum level is set and when captures are nested.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

TEST(Log, LinesBelowTheMinimumAreDroppedAndTheNewestCaptureWins) {
  // The count outlives a single test, so the end is compared with this starting value.
  const std::size_t warnings = sky::Log::Count(sky::LogLevel::Warning);
  sky::LogCapture outer;
  sky::Log::SetMinimumLevel(sky::LogLevel::Warning);
  sky::Log::Info("quiet");
  sky::Log::Warning("loud");
  sky::Log::SetMinimumLevel(sky::LogLevel::Info);
  {
    sky::LogCapture inner;
    sky::Log::Error("inner");
    EXPECT_EQ(inner.Texts(), (std::vector<std::string>{"inner"}));
  }
  sky::Log::Info("after");
  // "quiet" fell below the minimum, and "inner" went to the newer capture alone.
  EXPECT_EQ(outer.Texts(), (std::vector<std::string>{"loud", "after"}));
  EXPECT_EQ(outer.Texts(sky::LogLevel::Warning), (std::vector<std::string>{"loud"}));
  EXPECT_EQ(sky::Log::Count(sky::LogLevel::Warning), warnings + 1);
}

}  // namespace
