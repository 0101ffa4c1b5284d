#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"

// Tests assert on captured lines; the console stays quiet unless SKYRAMP_TEST_LOG is set.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  sky::Log::SetConsoleEnabled(std::getenv("SKYRAMP_TEST_LOG") != nullptr);
  return RUN_ALL_TESTS();
}
