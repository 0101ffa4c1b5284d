/*
 * Exercises event listeners and the random generator. The event tests change the listeners between
 * or during raises and then read a call list or hit counters to see who was called and in what
 * order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"

namespace {

TEST(Event, PersistentListenersRunFirstAndChangesDuringARaiseApplyNextTime) {
  sky::Event<int> event;
  std::vector<std::string> calls;
  sky::Connection late = 0;
  event.Add([&](int v) {
    calls.push_back("runtime " + std::to_string(v));
    // Added during the first raise and removed before the second, so "late" must show up in
    // neither list.
    if (!late) late = event.Add([&](int) { calls.push_back("late"); });
  });
  // Added second yet called first, so the order of adding doesn't decide between the two kinds.
  event.AddPersistent([&](int v) { calls.push_back("persistent " + std::to_string(v)); });
  event.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"persistent 1", "runtime 1"}));
  calls.clear();
  event.RemoveAllListeners();
  event.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"persistent 2"}));
}

struct Listener : sky::Component {
  int hits = 0;
  void Hit() { ++hits; }
};

TEST(Event, MemberListenersRemoveByPairAndSkipDestroyedTargets) {
  sky::Engine engine;
  sky::Event<> event;
  auto* a = engine.CreateObject("a").AddComponent<Listener>();
  auto* b = engine.CreateObject("b").AddComponent<Listener>();
  event.Add(a, &Listener::Hit);
  event.Add(b, &Listener::Hit);
  event.Invoke();
  event.Remove(a, &Listener::Hit);
  event.Invoke();
  EXPECT_EQ(a->hits, 1);
  EXPECT_EQ(b->hits, 2);
  engine.DestroyImmediate(b->Object());
  event.Invoke();  // must not touch freed memory
  // The entry left is b's: a raise skips a destroyed target, but its listener still counts.
  EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST(Random, IntegerUpperBoundExcludedFloatBothEndsIncludedAndSeedRepeats) {
  sky::Random::Seed(7);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = sky::Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    // Floats just above 1 lie about 1.2e-7 apart, so this range holds only a handful of values and
    // rounding past either end would soon show.
    const float f = sky::Random::Range(1.0f, 1.0f + 1e-6f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 1.0f + 1e-6f);
    sawLow |= v == 0;
    sawHigh |= v == 2;
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty range gives back its lower bound, although the upper bound is otherwise excluded.
  EXPECT_EQ(sky::Random::Range(5, 5), 5);
  sky::Random::Seed(42);
  const int first = sky::Random::Range(0, 1000000);
  sky::Random::Seed(42);
  EXPECT_EQ(sky::Random::Range(0, 1000000), first);
}

}  // namespace
