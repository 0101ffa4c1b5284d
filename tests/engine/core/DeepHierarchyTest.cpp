// A parent chain far deeper than the call stack allows for recursion: every walk and every
// change of the hierarchy must work on it (the sanitizer build's smaller stack shows a
// recursive walk at once).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace {

using sky::Engine;
using sky::SceneObject;

constexpr int kDepth = 100000;

int g_enabled = 0;
int g_destroyed = 0;
struct ChainLink : sky::Component {
  void OnEnable() override { ++g_enabled; }
  void OnDisable() override { --g_enabled; }
  void OnDestroy() override { ++g_destroyed; }
};

// n0 -> n1 -> ... -> n(kDepth-1), each one unit above its parent, each with a ChainLink.
std::vector<SceneObject*> Chain(Engine& engine) {
  std::vector<SceneObject*> chain;
  chain.reserve(kDepth);
  SceneObject* parent = nullptr;
  for (int i = 0; i < kDepth; ++i) {
    SceneObject& o = engine.CreateObject("n" + std::to_string(i), parent);
    o.SetLocalPosition({0, 1, 0});
    o.AddComponent<ChainLink>();
    chain.push_back(parent = &o);
  }
  return chain;
}

TEST(DeepHierarchy, ChainWalksQueriesAndChangesWithoutRecursion) {
  g_enabled = g_destroyed = 0;
  {
    Engine engine;
    const std::vector<SceneObject*> chain = Chain(engine);
    SceneObject& root = *chain.front();
    SceneObject& leaf = *chain.back();
    EXPECT_EQ(g_enabled, kDepth);
    EXPECT_FLOAT_EQ(leaf.Position().y, float(kDepth));
    EXPECT_FLOAT_EQ(leaf.LossyScale().x, 1);
    EXPECT_TRUE(leaf.Path().starts_with("n0/n1/n2/"));
    EXPECT_TRUE(leaf.Path().ends_with("/n" + std::to_string(kDepth - 2) + "/n" +
                                      std::to_string(kDepth - 1)));
    EXPECT_EQ(engine.FindObject("n" + std::to_string(kDepth - 1)), &leaf);
    EXPECT_EQ(root.GetComponentsInChildren<ChainLink>().size(), std::size_t(kDepth));
    EXPECT_EQ(engine.FindAll<ChainLink>().size(), std::size_t(kDepth));
    EXPECT_EQ(engine.FindWithTag("Untagged").size(), std::size_t(kDepth));
    int visited = 0;
    engine.ForEachObject([&](SceneObject&) { ++visited; });
    EXPECT_EQ(visited, kDepth);

    // Moving, turning and scaling the root reaches the leaf.
    root.SetLocalPosition({5, 1, 0});
    root.SetLocalScale({1, 2, 1});
    EXPECT_FLOAT_EQ(leaf.Position().x, 5);
    EXPECT_FLOAT_EQ(leaf.LossyScale().y, 2);
    root.SetLocalScale({1, 1, 1});
    root.SetLocalEulerAngles({0, 90, 0});
    EXPECT_NEAR(leaf.Forward().x, 1, 1e-4);

    // Deactivating the root disables the whole chain; reactivating enables it again.
    root.SetActive(false);
    EXPECT_EQ(g_enabled, 0);
    EXPECT_FALSE(leaf.IsActiveInHierarchy());
    EXPECT_EQ(engine.FindFirst<ChainLink>(), nullptr);
    root.SetActive(true);
    EXPECT_EQ(g_enabled, kDepth);
    EXPECT_TRUE(leaf.IsActiveInHierarchy());

    // Cutting the chain in half and joining it again, keeping world placements.
    SceneObject& middle = *chain[kDepth / 2];
    const sky::Vec3 before = leaf.Position();
    middle.SetParent(nullptr, true);
    EXPECT_EQ(engine.Roots().size(), 2u);
    EXPECT_NEAR(leaf.Position().z, before.z, 1e-2);
    middle.SetParent(chain[kDepth / 2 - 1], true);
    EXPECT_EQ(middle.Parent(), chain[kDepth / 2 - 1]);
    middle.SetParent(&leaf);  // would close a loop: refused
    EXPECT_EQ(middle.Parent(), chain[kDepth / 2 - 1]);

    // Every object asked to go in one frame (each has a going ancestor but the root).
    for (auto it = chain.rbegin(); it != chain.rbegin() + kDepth / 2; ++it) engine.Destroy(**it);
    engine.RunFrame(0.01f);
    EXPECT_EQ(engine.ObjectCount(), std::size_t(kDepth / 2));
    EXPECT_EQ(g_destroyed, kDepth / 2);
    EXPECT_EQ(g_enabled, kDepth / 2);
  }
  // The rest goes with the engine.
  EXPECT_EQ(g_destroyed, kDepth);
  EXPECT_EQ(g_enabled, 0);
}

TEST(DeepHierarchy, ChainGoesAtOnceAndWithSceneLoads) {
  g_enabled = g_destroyed = 0;
  Engine engine;
  engine.RegisterScene("Chain", [](Engine& e) { Chain(e); });
  ASSERT_TRUE(engine.LoadSceneNow("Chain"));
  ASSERT_TRUE(engine.LoadSceneNow("Chain"));  // the first chain is unloaded
  EXPECT_EQ(g_destroyed, kDepth);
  EXPECT_EQ(engine.ObjectCount(), std::size_t(kDepth));
  engine.DestroyImmediate(*engine.Roots().front());
  EXPECT_EQ(g_destroyed, 2 * kDepth);
  EXPECT_EQ(engine.ObjectCount(), 0u);
}

}  // namespace
