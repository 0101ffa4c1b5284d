/*
 * Covers the life of scenes and the objects in them: loading at once or at frame end, a load that
 * is held back and refused, objects that survive a load, lookups and sibling order. Scenes are
 * registered as build functions, and components count their creation and destruction in globals,
 * which the tests reset before the part they measure. Weak references show whether an object is
 * really gone.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

using sky::Engine;
using sky::SceneObject;

int g_sceneDestroyed = 0;
struct Counted : sky::Component {
  void OnDestroy() override { ++g_sceneDestroyed; }
};
struct CountedChild : Counted {};

TEST(Scene, LoadTakesEffectAtFrameEndAndKeepsSurvivors) {
  Engine engine;
  int builds = 0;
  engine.RegisterScene("Main", [&](Engine& e) {
    ++builds;
    e.CreateObject("level").AddComponent<Counted>();
  });
  ASSERT_TRUE(engine.LoadSceneNow("Main"));
  EXPECT_EQ(engine.ActiveSceneName(), "Main");
  SceneObject& keeper = engine.CreateObject("keeper");
  keeper.SetSurvivesSceneLoad(true);
  sky::Ref<SceneObject> level(engine.FindObject("level"));
  sky::Ref<SceneObject> keeperRef(&keeper);

  // Reset after the first load, so the count covers only the "level" object that the second load
  // replaces.
  g_sceneDestroyed = 0;
  engine.LoadScene("Main");
  EXPECT_TRUE(level);  // nothing happens before the frame ends
  engine.RunFrame(0.01f);
  EXPECT_FALSE(level);
  EXPECT_TRUE(keeperRef);
  EXPECT_EQ(g_sceneDestroyed, 1);
  // One build for the immediate load and one for the deferred one.
  EXPECT_EQ(builds, 2);
  EXPECT_NE(engine.FindObject("level"), nullptr);
  EXPECT_EQ(engine.SceneLoadCount(), 2u);
}

int g_sceneCreated = 0;
// Counts creations as well as destructions, so a refused load can be shown to have run neither
// hook.
struct Started : Counted {
  void OnCreate() override { ++g_sceneCreated; }
};

TEST(Scene, AHeldLoadStartsOnlyWhenLetGo) {
  Engine engine;
  engine.RegisterScene("Main", [](Engine& e) { e.CreateObject("level").AddComponent<Started>(); });
  SceneObject& keeper = engine.CreateObject("keeper");
  keeper.SetSurvivesSceneLoad(true);
  int firstLoads = 0;
  engine.OnFirstSceneLoaded.Add([&] { ++firstLoads; });
  g_sceneCreated = g_sceneDestroyed = 0;

  bool built = false;
  // The callback runs with the scene's objects already built and findable but their creation hooks
  // still held back; its answer decides whether they run.
  EXPECT_FALSE(engine.LoadSceneNow("Main", [&] {
    built = engine.FindObject("level") != nullptr;
    return false;
  }));
  EXPECT_TRUE(built);  // asked after the build...
  // ...and a refusal drops the scene without any of its hooks.
  EXPECT_EQ(engine.FindObject("level"), nullptr);
  EXPECT_NE(engine.FindObject("keeper"), nullptr);
  EXPECT_EQ(g_sceneCreated, 0);
  EXPECT_EQ(g_sceneDestroyed, 0);
  // A refused load counts as no load: the first-load event hasn't fired either, and is still there
  // for the accepted load below.
  EXPECT_EQ(engine.SceneLoadCount(), 0u);
  EXPECT_EQ(firstLoads, 0);
  // A batch left open by the refusal would hold back the creation hooks of whatever is added next.
  EXPECT_FALSE(engine.InBatch());

  EXPECT_TRUE(engine.LoadSceneNow("Main", [] { return true; }));
  EXPECT_EQ(g_sceneCreated, 1);
  EXPECT_EQ(engine.ActiveSceneName(), "Main");
  EXPECT_EQ(firstLoads, 1);
}

TEST(Scene, UnknownSceneIsAnErrorLine) {
  Engine engine;
  sky::LogCapture log;
  EXPECT_FALSE(engine.LoadSceneNow("Nowhere"));
  EXPECT_EQ(log.Texts(sky::LogLevel::Error),
            (std::vector<std::string>{"Scene 'Nowhere' couldn't be loaded: no such scene."}));
}

TEST(Scene, RefsReadEmptyAfterDestroyAndQueriesSkipInactive) {
  Engine engine;
  SceneObject& a = engine.CreateObject("a");
  SceneObject& b = engine.CreateObject("b", &a);
  auto* counted = b.AddComponent<Counted>();
  sky::Ref<Counted> ref(counted);
  EXPECT_EQ(engine.FindFirst<Counted>(), counted);
  a.SetActive(false);
  EXPECT_EQ(engine.FindFirst<Counted>(), nullptr);
  // Passing true includes inactive objects. The component itself is still enabled; only its
  // object's parent was switched off.
  EXPECT_EQ(engine.FindFirst<Counted>(true), counted);
  // Lookup by name skips b because its parent is inactive, while lookup by path still finds it.
  EXPECT_EQ(engine.FindObject("b"), nullptr);
  EXPECT_EQ(engine.FindByPath("a/b"), &b);
  auto* derived = engine.CreateObject("c").AddComponent<CountedChild>();
  EXPECT_EQ(engine.FindFirst<Counted>(), derived);  // a derived type counts
  // Removed by itself, since it is a root; destroying a then takes b along, which leaves the count
  // at 0.
  engine.DestroyImmediate(*engine.FindObject("c"));
  engine.DestroyImmediate(a);
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST(Scene, SiblingIndicesCountAmongParentOrAmongTheSceneRoots) {
  Engine engine;
  SceneObject& r0 = engine.CreateObject("r0");
  SceneObject& r1 = engine.CreateObject("r1");
  SceneObject& c0 = engine.CreateObject("c0", &r0);
  SceneObject& c1 = engine.CreateObject("c1", &r0);
  EXPECT_EQ(r1.SiblingIndex(), 1u);
  EXPECT_EQ(c1.SiblingIndex(), 1u);
  // Moving c1 to the front pushes c0 from index 0 to 1.
  c1.SetSiblingIndex(0);
  EXPECT_EQ(r0.Child(0), &c1);
  EXPECT_EQ(c0.SiblingIndex(), 1u);
  // After a reload a survivor keeps its old scene; the new roots count from 0.
  r0.SetSurvivesSceneLoad(true);
  engine.RegisterScene("Next", [](Engine& e) { e.CreateObject("n0"); });
  ASSERT_TRUE(engine.LoadSceneNow("Next"));
  EXPECT_EQ(engine.FindObject("n0")->SiblingIndex(), 0u);
  // Both roots report 0 because each is counted among the roots of its own scene.
  EXPECT_EQ(r0.SiblingIndex(), 0u);
}

}  // namespace
