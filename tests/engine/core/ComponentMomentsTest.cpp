#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FrameSystem.h"

namespace {

using sky::Engine;
using sky::SceneObject;

std::vector<std::string> g_events;

// Records every moment as "<label>:<moment>".
class Recorder : public sky::Component {
 public:
  std::string label = "r";
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnFirstTick() override { Note("first"); }
  void OnTick() override { Note("tick"); }
  void OnPhysicsTick() override { Note("physics"); }
  void OnAfterTick() override { Note("after"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
  void OnQuit() override { Note("quit"); }

 private:
  void Note(const char* moment) { g_events.push_back(label + ":" + moment); }
};

class ComponentMoments : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events.clear();
    // Physics ticks only where a test asks for them.
    engine.Time().fixedDelta = 1000.0f;
  }
  Recorder& Add(SceneObject& object, const std::string& label) {
    auto* r = object.AddComponent<Recorder>();
    r->label = label;
    return *r;
  }
  Engine engine;
};

TEST_F(ComponentMoments, FirstFrameRunsCreationThenFirstTickThenTicksInFrameOrder) {
  engine.Time().fixedDelta = 0.02f;
  SceneObject& o = engine.CreateObject("o");
  Add(o, "a");
  // The label is set after creation, so the first two lines carry the default label.
  EXPECT_EQ(g_events, (std::vector<std::string>{"r:create", "r:enable"}));
  g_events.clear();
  engine.RunFrame(0.02f);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a:first", "a:physics", "a:tick", "a:after"}));
  g_events.clear();
  engine.RunFrame(0.01f);  // less than a physics step: no physics tick, no second first-tick
  EXPECT_EQ(g_events, (std::vector<std::string>{"a:tick", "a:after"}));
}

// Input reaches the scene at frame start: a click in the first frame must find its handlers'
// components already set up by their first tick.
struct FrameStartNote : sky::FrameSystem {
  void OnFrameStart() override { g_events.push_back("frame start"); }
};

TEST_F(ComponentMoments, FirstTickOfALoadedSceneRunsBeforeTheFrameStartsItsInput) {
  engine.AddSystem(std::make_unique<FrameStartNote>());
  Add(engine.CreateObject("o"), "a");
  g_events.clear();
  engine.RunFrame(0.02f);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a:first", "frame start", "a:tick", "a:after"}));
}

// A system that creates another the first time it draws, as the render system creates the
// overlay on first use. The new one re-sorts the order; it may sort before or after the first.
template <sky::SystemOrder kOrder>
struct LateSystem : sky::FrameSystem {
  sky::SystemOrder Priority() const override { return kOrder; }
  void OnRender() override { g_events.push_back("late draws"); }
};

template <sky::SystemOrder kNewOrder>
struct CreatingSystem : sky::FrameSystem {
  sky::SystemOrder Priority() const override { return sky::SystemOrder::Render; }
  void OnRender() override {
    g_events.push_back("creator draws");
    Owner().System<LateSystem<kNewOrder>>();
  }
};

TEST_F(ComponentMoments, SystemCreatedMidStepRunsNoSystemTwice) {
  constexpr auto kAfterRender = sky::SystemOrder(int(sky::SystemOrder::Render) + 1);
  Engine before, after;
  before.AddSystem(std::make_unique<CreatingSystem<sky::SystemOrder::Default>>());
  after.AddSystem(std::make_unique<CreatingSystem<kAfterRender>>());
  before.RunFrame(0.02f);
  EXPECT_EQ(g_events, (std::vector<std::string>{"creator draws"}));
  g_events.clear();
  after.RunFrame(0.02f);
  // Created later in the order: it still draws in the step that created it.
  EXPECT_EQ(g_events, (std::vector<std::string>{"creator draws", "late draws"}));
  g_events.clear();
  before.RunFrame(0.02f);
  EXPECT_EQ(g_events, (std::vector<std::string>{"late draws", "creator draws"}));
}

TEST_F(ComponentMoments, PhysicsTicksFollowAccumulatedGameTime) {
  engine.Time().fixedDelta = 0.02f;
  Add(engine.CreateObject("o"), "a");
  engine.RunFrame(0.05f);  // two whole steps, 0.01 carried
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "a:physics"), 2);
  g_events.clear();
  engine.RunFrame(0.01f);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "a:physics"), 1);
  g_events.clear();
  engine.Time().timeScale = 0;
  engine.RunFrame(0.1f);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "a:physics"), 0);
}

// A component added while the frame runs waits for its first tick before any other moment,
// even when its lists are walked again later in the same frame.
class Spawner : public Recorder {
 public:
  bool onPhysics = false;
  void OnTick() override {
    Recorder::OnTick();
    if (!onPhysics) Spawn();
  }
  void OnPhysicsTick() override {
    Recorder::OnPhysicsTick();
    if (onPhysics) Spawn();
  }

 private:
  void Spawn() {
    if (spawned_) return;
    spawned_ = true;
    Object().AddComponent<Recorder>()->label = "b";
  }
  bool spawned_ = false;
};

TEST_F(ComponentMoments, ComponentAddedMidFrameGetsNoMomentBeforeItsFirstTick) {
  struct Case {
    bool onPhysics;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      // Added in a tick: the after-tick list holds it this frame, but it waits a frame.
      {false,
       {"a:first", "a:tick", "r:create", "r:enable", "a:after", "b:first", "a:tick", "b:tick",
        "a:after", "b:after"}},
      // Added in the first of two physics steps: the second step passes it by.
      {true,
       {"a:first", "a:physics", "r:create", "r:enable", "a:physics", "b:first", "a:tick", "b:tick",
        "a:after", "b:after"}},
  };
  for (const Case& c : cases) {
    Engine local;
    local.Time().fixedDelta = c.onPhysics ? 0.02f : 1000.0f;
    auto* a = local.CreateObject("o").AddComponent<Spawner>();
    a->label = "a";
    a->onPhysics = c.onPhysics;
    g_events.clear();
    local.RunFrame(c.onPhysics ? 0.04f : 0.01f);
    if (!c.onPhysics) local.RunFrame(0.01f);
    EXPECT_EQ(g_events, c.events) << (c.onPhysics ? "added in a physics tick" : "added in a tick");
  }
}

TEST_F(ComponentMoments, DisablingAndReenablingRunsTheirMomentsAndStopsTicks) {
  Recorder& r = Add(engine.CreateObject("o"), "a");
  engine.RunFrame(0.01f);
  g_events.clear();
  r.SetEnabled(false);
  engine.RunFrame(0.01f);
  r.SetEnabled(true);
  engine.RunFrame(0.01f);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a:disable", "a:enable", "a:tick", "a:after"}));
}

TEST_F(ComponentMoments, DeactivatingAParentDisablesTheSubtreeButNotAnInactiveChildTwice) {
  SceneObject& parent = engine.CreateObject("parent");
  SceneObject& child = engine.CreateObject("child", &parent);
  SceneObject& off = engine.CreateObject("off", &parent);
  Add(parent, "p");
  Add(child, "c");
  Add(off, "x");
  off.SetActive(false);
  g_events.clear();
  parent.SetActive(false);
  EXPECT_FALSE(child.IsActiveInHierarchy());
  EXPECT_TRUE(child.IsActiveSelf());
  EXPECT_EQ(g_events, (std::vector<std::string>{"p:disable", "c:disable"}));
  g_events.clear();
  parent.SetActive(true);
  EXPECT_EQ(g_events, (std::vector<std::string>{"p:enable", "c:enable"}));
}

TEST_F(ComponentMoments, DestroyIsDeferredToFrameEndAndTakesTheSubtreeDisableBeforeDestroy) {
  SceneObject& parent = engine.CreateObject("parent");
  SceneObject& child = engine.CreateObject("child", &parent);
  Add(parent, "p");
  Add(child, "c");
  engine.RunFrame(0.01f);
  sky::Ref<SceneObject> childRef(&child);

  struct Killer : sky::Component {
    SceneObject* target = nullptr;
    void OnTick() override {
      if (target) Object().Owner().Destroy(*target);
      target = nullptr;
    }
  };
  engine.CreateObject("killer").AddComponent<Killer>()->target = &parent;
  g_events.clear();
  engine.RunFrame(0.01f);
  // The doomed objects still got this frame's after-tick; then disable for all, then destroy.
  EXPECT_EQ(g_events,
            (std::vector<std::string>{"p:tick", "c:tick", "p:after", "c:after", "p:disable",
                                      "c:disable", "p:destroy", "c:destroy"}));
  EXPECT_FALSE(childRef);
  EXPECT_EQ(engine.FindObject("parent"), nullptr);
}

TEST_F(ComponentMoments, DestroyImmediateAndComponentDestroyLeaveTheRestRunning) {
  SceneObject& o = engine.CreateObject("o");
  Recorder& a = Add(o, "a");
  Add(o, "b");
  engine.RunFrame(0.01f);
  g_events.clear();
  sky::Ref<Recorder> ref(&a);
  engine.DestroyImmediate(a);
  EXPECT_FALSE(ref);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a:disable", "a:destroy"}));
  g_events.clear();
  engine.RunFrame(0.01f);
  EXPECT_EQ(g_events, (std::vector<std::string>{"b:tick", "b:after"}));
  EXPECT_EQ(o.Components().size(), 1u);
}

TEST_F(ComponentMoments, QuitMomentRunsOnceBeforeTeardown) {
  Add(engine.CreateObject("o"), "a");
  engine.Quit();
  engine.Quit();
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "a:quit"), 1);
  EXPECT_TRUE(engine.IsQuitting());
}

TEST_F(ComponentMoments, ComponentOnInactiveObjectIsCreatedButNotEnabledUntilActivated) {
  SceneObject& o = engine.CreateObject("o");
  o.SetActive(false);
  Add(o, "a");
  engine.RunFrame(0.01f);
  EXPECT_EQ(g_events, (std::vector<std::string>{"r:create"}));
  g_events.clear();
  o.SetActive(true);
  engine.RunFrame(0.01f);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a:enable", "a:first", "a:tick", "a:after"}));
}

}  // namespace
