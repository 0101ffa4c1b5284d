/*
 * Drives coroutine routines through a real engine, frame by frame, and checks when they resume and
 * when their frames are freed. A routine is started on an owner component, runs at once to its
 * first wait, and is then resumed by the engine's frames until it returns, throws, is stopped or
 * loses its owner. The shared g_frames counter shows whether a coroutine frame was destroyed,
 * which a handle alone can't prove, so tests that use it reset it first.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/RoutineSystem.h"

namespace {

using sky::Engine;
using sky::Routine;

struct Owner : sky::Component {};

// Counts live coroutine frames through a local that every routine below holds.
int g_frames = 0;
// Built when a coroutine body starts and destroyed when the body ends or its suspended frame is
// destroyed, so a leaked frame leaves the count above zero.
struct FrameCounter {
  FrameCounter() { ++g_frames; }
  ~FrameCounter() { --g_frames; }
};

// The log is held by reference across every wait, so it must live as long as the routine can still
// resume.
Routine Steps(std::vector<std::string>& log) {
  FrameCounter counter;
  log.push_back("start");
  co_await sky::Wait(1.0f);
  log.push_back("waited");
  co_await sky::NextFrame();
  log.push_back("next");
  co_await sky::WaitReal(0.5f);
  log.push_back("real");
}

TEST(Routine, WaitsInGameTimeFramesAndRealTime) {
  g_frames = 0;
  Engine engine;
  auto* owner = engine.CreateObject("o").AddComponent<Owner>();
  std::vector<std::string> log;
  sky::RoutineHandle handle = sky::StartRoutine(*owner, Steps(log));
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));  // runs up to its first wait at once
  // Each frame now adds 0.25 * 0.5 = 0.125 s of game time, so the eighth frame reaches exactly 1
  // s.
  engine.Time().timeScale = 0.5f;
  engine.RunFrames(7, 0.25f);  // 0.875 s of game time
  EXPECT_EQ(log.size(), 1u);
  engine.RunFrame(0.25f);
  EXPECT_EQ(log.back(), "waited");
  engine.RunFrame(0.25f);
  EXPECT_EQ(log.back(), "next");
  // With game time stopped, only the real-time wait can progress: two frames of 0.25 s make up its
  // 0.5 s.
  engine.Time().timeScale = 0;
  engine.RunFrame(0.25f);
  EXPECT_EQ(log.back(), "next");
  engine.RunFrame(0.25f);
  EXPECT_EQ(log.back(), "real");
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(g_frames, 0);
}

// Takes the flag by reference so the condition sees changes the test makes after the routine has
// started.
Routine UntilFlag(const bool& flag, int& resumed) {
  co_await sky::WaitUntil([&] { return flag; });
  ++resumed;
  co_await sky::NextFrame();
  ++resumed;
}

TEST(Routine, WaitUntilIsCheckedEachFrameAndNextFrameIsAlwaysALaterFrame) {
  Engine engine;
  auto* owner = engine.CreateObject("o").AddComponent<Owner>();
  bool flag = true;  // already true: still resumes only in the next frame's step
  int resumed = 0;
  sky::StartRoutine(*owner, UntilFlag(flag, resumed));
  EXPECT_EQ(resumed, 0);
  engine.RunFrame(0.1f);
  EXPECT_EQ(resumed, 1);
  engine.RunFrame(0.1f);
  EXPECT_EQ(resumed, 2);

  flag = false;
  resumed = 0;
  sky::StartRoutine(*owner, UntilFlag(flag, resumed));
  engine.RunFrames(3, 0.1f);
  EXPECT_EQ(resumed, 0);
  flag = true;
  engine.RunFrame(0.1f);
  EXPECT_EQ(resumed, 1);
}

// Counts its run at the start as well as each resume, so ticks is one more than the number of
// frames it was resumed in.
Routine Forever(int& ticks) {
  FrameCounter counter;
  for (;;) {
    ++ticks;
    co_await sky::NextFrame();
  }
}

TEST(Routine, StoppedOrOrphanedRoutinesAreFreedAndNeverResumed) {
  g_frames = 0;
  Engine engine;
  auto* a = engine.CreateObject("a").AddComponent<Owner>();
  sky::SceneObject& bObject = engine.CreateObject("b");
  auto* b = bObject.AddComponent<Owner>();
  auto* c = engine.CreateObject("c").AddComponent<Owner>();
  int ta = 0, tb = 0, tc = 0, tc2 = 0;
  sky::RoutineHandle ha = sky::StartRoutine(*a, Forever(ta));
  // The handle is dropped here, yet the routine keeps running: its life depends on the owner, not
  // on the handle.
  sky::StartRoutine(*b, Forever(tb));
  sky::StartRoutine(*c, Forever(tc));
  sky::StartRoutine(*c, Forever(tc2));
  EXPECT_EQ(g_frames, 4);
  engine.RunFrame(0.1f);

  ha.Stop();
  EXPECT_FALSE(ha.IsRunning());
  EXPECT_EQ(g_frames, 3);  // freed at once
  // Destroy only marks the object, so b's routine still counts. StopRoutines frees both of c's at
  // once, taking the count from 3 to 1.
  engine.Destroy(bObject);
  sky::StopRoutines(*c);
  EXPECT_EQ(g_frames, 1);
  engine.RunFrame(0.1f);
  EXPECT_EQ(g_frames, 0);  // freed as its object went at the frame's end
  engine.RunFrames(2, 0.1f);
  EXPECT_EQ(ta, 2);
  EXPECT_EQ(tb, 3);  // resumed in the frame its object was marked, not after
  EXPECT_EQ(tc, 2);
  EXPECT_EQ(tc2, 2);
  EXPECT_EQ(g_frames, 0);
  EXPECT_EQ(engine.System<sky::RoutineSystem>().Count(), 0);
}

// The handle comes by reference because it is still empty when the body first runs. It is assigned
// once StartRoutine returns, so it may only be used after the first wait.
Routine StopsItself(sky::RoutineHandle& self, int& steps) {
  FrameCounter counter;
  ++steps;
  co_await sky::NextFrame();
  ++steps;
  // Stopping doesn't cut the running body short; it goes on to its next wait and isn't resumed
  // from there.
  self.Stop();
  co_await sky::NextFrame();
  ++steps;  // never reached
}

Routine DestroysItsOwner(Engine& engine, Owner& owner, int& steps) {
  FrameCounter counter;
  ++steps;
  co_await sky::NextFrame();
  ++steps;
  // The owner reference dangles after this call, so the rest of the body must not touch it.
  engine.DestroyImmediate(owner);
  co_await sky::NextFrame();
  ++steps;  // never reached
}

Routine Throws() {
  FrameCounter counter;
  co_await sky::NextFrame();
  throw std::runtime_error("bad data");
}

TEST(Routine, StopFromInsideOwnerDestroyedFromInsideAndExceptions) {
  g_frames = 0;
  Engine engine;
  sky::LogCapture log;
  auto* a = engine.CreateObject("a").AddComponent<Owner>();
  auto* b = engine.CreateObject("b").AddComponent<Owner>();
  int aSteps = 0, bSteps = 0;
  sky::RoutineHandle self;
  self = sky::StartRoutine(*a, StopsItself(self, aSteps));
  sky::StartRoutine(*b, DestroysItsOwner(engine, *b, bSteps));
  sky::RoutineHandle throwing = sky::StartRoutine(*a, Throws());
  engine.RunFrames(3, 0.1f);
  EXPECT_EQ(aSteps, 2);
  EXPECT_EQ(bSteps, 2);
  EXPECT_FALSE(throwing.IsRunning());
  EXPECT_EQ(g_frames, 0);
  // The exception must not escape RunFrames, and the exact list also shows that the other two
  // routines ended without logging an error.
  EXPECT_EQ(log.Texts(sky::LogLevel::Error),
            (std::vector<std::string>{"Routine stopped by an exception: bad data"}));
}

TEST(Routine, EngineTeardownFreesSuspendedRoutines) {
  g_frames = 0;
  // Declared outside the engine's scope so that it can be used after the engine is gone.
  sky::RoutineHandle handle;
  {
    Engine engine;
    auto* owner = engine.CreateObject("o").AddComponent<Owner>();
    int ticks = 0;
    handle = sky::StartRoutine(*owner, Forever(ticks));
    engine.RunFrame(0.1f);
    EXPECT_EQ(g_frames, 1);
  }
  EXPECT_EQ(g_frames, 0);
  EXPECT_FALSE(handle.IsRunning());
  // Must do nothing, as the system that ran the routine no longer exists.
  handle.Stop();
}

}  // namespace
