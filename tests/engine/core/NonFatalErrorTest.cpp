/*
 * Components that throw from their moments, next to one that doesn't, show that an exception is
 * caught per component and moment and turned into an error line. The frame goes on for the others,
 * and the failing component gets its later moments as usual.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

// Throws from its frame tick every time while `fail` is set, counting the ticks it finished.
class Thrower : public sky::Component {
 public:
  bool fail = true;
  int finished = 0;
  void OnTick() override {
    if (fail) throw std::runtime_error("boom");
    ++finished;
  }
};
class Ticker : public sky::Component {
 public:
  int ticks = 0;
  void OnTick() override { ++ticks; }
};
class BadStart : public sky::Component {
 public:
  bool enabled = false;
  // Not a std::exception, so there is no message to log and the line says "unknown exception".
  void OnCreate() override { throw 42; }
  void OnEnable() override { enabled = true; }
};
SKY_REGISTER_COMPONENT(Thrower);
SKY_REGISTER_COMPONENT(Ticker);
SKY_REGISTER_COMPONENT(BadStart);

TEST(NonFatalError, EndsThatMomentForThatComponentOnlyAndIsLoggedOnce) {
  sky::Engine engine;
  sky::LogCapture log;
  auto* thrower = engine.CreateObject("Crate").AddComponent<Thrower>();
  auto* ticker = engine.CreateObject("Other").AddComponent<Ticker>();
  const std::size_t errors = sky::Log::Count(sky::LogLevel::Error);
  engine.RunFrames(2, 0.02f);
  EXPECT_EQ(ticker->ticks, 2);
  // One line per failure, and a repeat isn't suppressed: two frames give two equal lines. The
  // failing tick doesn't disable the component either, so it ticks again in the second frame.
  EXPECT_EQ(log.Texts(sky::LogLevel::Error),
            (std::vector<std::string>{"Thrower.OnTick on 'Crate' failed: boom",
                                      "Thrower.OnTick on 'Crate' failed: boom"}));
  EXPECT_EQ(sky::Log::Count(sky::LogLevel::Error), errors + 2);
  thrower->fail = false;
  engine.RunFrame(0.02f);
  // Only the third frame's tick got past the throw.
  EXPECT_EQ(thrower->finished, 1);
}

TEST(NonFatalError, AFailedCreationStillEnablesTheComponent) {
  sky::Engine engine;
  sky::LogCapture log;
  auto* bad = engine.CreateObject("Box").AddComponent<BadStart>();
  EXPECT_TRUE(bad->enabled);
  EXPECT_EQ(log.Texts(sky::LogLevel::Error),
            (std::vector<std::string>{"BadStart.OnCreate on 'Box' failed: unknown exception"}));
}

}  // namespace
